/*
 * Draws a picture file into an image of the size it will be shown at and displays that in a modal
 * window. LoadPicture comes before ShowModal and can be called again for another file.
 */
#include "designer/frmView.h"

#include "picture/Picture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmView::frmView(qint16 twipsPerPixelX, qint16 twipsPerPixelY, QWidget* parent)
    : QDialog(parent), Image1(new QLabel(this)), Ok(new QPushButton(QStringLiteral("Ok"), this)),
      TwipsPerPixelX(twipsPerPixelX), TwipsPerPixelY(twipsPerPixelY) {
    setWindowTitle(QStringLiteral("Image Viewer"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Image1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1, 1);
    layout->addWidget(Ok, 0, Qt::AlignHCenter);
    connect(Ok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmView::LoadPicture(const QString& path) {
    // The room the window has on the screen, less its frame and the button.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // An available area of 1920 × 1040 leaves 1880 × 940.
    const QSize room = screen ? screen->availableGeometry().size() - QSize(40, 100) : QSize(1024, 700);
    const double tppX = TwipsPerPixelX, tppY = TwipsPerPixelY;
    // The leading :: calls the free function; without it the name would mean this method.
    Picture picture = ::LoadPicture(path, room, tppX, tppY);
    // Twips become pixels: 28800 twips at 15 per pixel are 1920.
    const QSize natural(qRound(picture.NaturalTwips().width() / tppX), qRound(picture.NaturalTwips().height() / tppY));
    // Pictures are only ever scaled down: 3760 × 1880 in a room of 1880 × 940 is halved. A side
    // never falls below one pixel, so 10000 × 1 becomes 1880 × 1.
    const QSize size = natural.width() > room.width() || natural.height() > room.height()
                           ? natural.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio).expandedTo(QSize(1, 1))
                           : natural.expandedTo(QSize(1, 1));
    picture.PrepareForSize(size);
    Shown = QImage(size, QImage::Format_ARGB32_Premultiplied);
    Shown.fill(Qt::transparent);
    QPainter painter(&Shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(picture.NaturalTwips())));
    painter.end();
    Image1->setPixmap(QPixmap::fromImage(Shown));
    // Fits the window to the new picture, as an earlier one may have left it another size.
    adjustSize();
}

void frmView::ShowModal() { exec(); }
