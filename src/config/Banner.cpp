/*
 * Paints the dialog's heading entirely in code and reports left clicks on it. The font sets the
 * preferred size, and paintEvent then works from back to front: sky, stars, lights, title,
 * subtitle. What a click leads to is left to whoever connects to the signal.
 */
#include "config/Banner.h"

#include "core/Brindlewick.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>

Banner::Banner(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("The Glimmerhaven page"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Banner::sizeHint() const {
    // A font 16 pixels high asks for 480 by 64; the fixed vertical policy holds that height while
    // the width may grow.
    const int line = fontMetrics().height();
    return {line * 30, line * 4};
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(10, 16, 48));
    sky.setColorAt(1, QColor(46, 32, 92));
    p.fillRect(rect(), sky);
    // The same stars every time: a fixed seed.
    QRandomGenerator stars(1999);
    // One star for every 6 pixels of width, 80 at 480. Positions are drawn within the current
    // size, so the pattern repeats only at the same size.
    for (int i = 0; i < width() / 6; ++i) {
        const QPointF at(stars.bounded(width()), stars.bounded(height()));
        const double r = 0.6 + stars.bounded(1.4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 244, 214, 90 + stars.bounded(160)));
        p.drawEllipse(at, r, r);
    }
    // The harbour's lights along the bottom edge.
    p.setBrush(QColor(255, 196, 90, 200));
    for (int x = 8; x < width(); x += 22) p.drawEllipse(QPointF(x, height() - 5), 2.2, 2.2);

    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.2);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 236, 180));
    const QRect text = rect().adjusted(height() / 3, 0, 0, -height() / 6);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(Brindlewick::AppTitle));
    QFont small = font();
    p.setFont(small);
    p.setPen(QColor(200, 200, 235));
    p.drawText(rect().adjusted(0, 0, -height() / 3, -height() / 8), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("picture slide-show screen saver"));
}

void Banner::mouseReleaseEvent(QMouseEvent* event) {
    // The release also arrives here after a drag off the banner, so the position is tested:
    // letting go outside cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}
