#include "show/CommentLabel.h"

#include <QPainter>
#include <QPainterPath>

CommentLabel::CommentLabel(QWidget* parent) : QLabel(parent) {
    // Room for the outline on every side, so it is never cut off at the label's edge.
    setContentsMargins(OutlineWidth, OutlineWidth, OutlineWidth, OutlineWidth);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CommentLabel::paintEvent(QPaintEvent*) {
    const QFontMetricsF metrics(font());
    QPainterPath path;
    const QRect area = contentsRect();
    double baseline = area.top() + metrics.ascent();
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        path.addText(area.left(), baseline, font(), line);
        baseline += metrics.lineSpacing();
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(QColor(0, 0, 0, 220), 2.0 * OutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, QColor(0xf0, 0xf0, 0xf0));
}
