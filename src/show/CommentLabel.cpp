#include "show/CommentLabel.h"

#include "core/SharedRoutines.h"
#include "core/Twips.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// What of a comment can be seen at all: the lines that fit in the window's height, each cut to
// what fits in its width, so laying out the label costs no more than a screenful of text.
QString VisiblePart(const QString& text, int lines, int columns) {
    QStringList kept = text.split(QLatin1Char('\n'));
    if (kept.size() > lines) kept.resize(lines);
    for (QString& line : kept) line.truncate(columns);
    return kept.join(QLatin1Char('\n'));
}

}  // namespace

CommentLabel::CommentLabel(QWidget* parent) : QLabel(parent) {
    // Room for the outline on every side, so it is never cut off at the label's edge.
    setContentsMargins(OutlineWidth, OutlineWidth, OutlineWidth, OutlineWidth);
    setAttribute(Qt::WA_TranslucentBackground);
}

void CommentLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintText(painter);
}

void CommentLabel::PaintText(QPainter& painter) const {
    const QFontMetricsF metrics(font());
    QPainterPath path;
    const QRect area = contentsRect();
    double baseline = area.top() + metrics.ascent();
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        path.addText(area.left(), baseline, font(), line);
        baseline += metrics.lineSpacing();
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(QColor(0, 0, 0, 220), 2.0 * OutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, QColor(0xf0, 0xf0, 0xf0));
}

int CommentLabel::Margin(int windowHeight) { return std::max(4, windowHeight / 120); }

void CommentLabel::ShowComment(const QString& comment, double twipsPerPixelX) {
    hide();
    if (comment.isEmpty()) return;
    // Line breaks in any of the stored forms: "^", CR LF from a template.
    QString text = UnModifyComment(comment);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    ShowText(text, twipsPerPixelX);
    repaint();
}

void CommentLabel::ShowText(const QString& text, double twipsPerPixelX) {
    const QWidget& window = *parentWidget();
    QFont shown = font();
    const int pixels = std::max(14, window.height() / 40);
    shown.setPixelSize(pixels);
    setText(VisiblePart(text, window.height() / pixels + 1, window.width() / 2 + 1));
    setFont(shown);
    adjustSize();
    const int margin = Margin(window.height());
    move(margin + TwipScale{twipsPerPixelX, twipsPerPixelX}.PixelsX(5), window.height() - height() - margin);
    show();
    raise();
}
