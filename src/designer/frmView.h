#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

// "Image Viewer": one picture, at its own size or scaled down to fit the screen.
class frmView : public QDialog {
    Q_OBJECT
public:
    // The picture is measured in the screen's twips per pixel.
    frmView(qint16 twipsPerPixelX, qint16 twipsPerPixelY, QWidget* parent = nullptr);

    // Loads a picture file into Image1; throws PlatformError when it cannot be read.
    void LoadPicture(const QString& path);
    void ShowModal();

    QLabel* Image1;
    QPushButton* Ok;

    // The size the picture is shown at, in pixels.
    QSize ShownSize() const { return Shown.size(); }

private:
    QImage Shown;
    qint16 TwipsPerPixelX, TwipsPerPixelY;
};
