#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

// The preview's surfaces: top-level widgets of their own, so each can become a child window of the
// host. A close request from the host (the window manager's delete message) reaches the surface
// as a close event; the surface does not close but says so.
class PreviewSurface : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void CloseRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The preview: a white surface covering the host window and the logo centred on it, both moved into
// the host; the form itself is never shown. Its timer watches the host and ends the process when the
// host is gone or has asked the preview to close.
class ControlForm : public QWidget {
    Q_OBJECT
public:
    explicit ControlForm(std::function<void()> endProgram);
    ~ControlForm() override;

    void Form_Load();
    void Timer1_Timer();
    void Form_Unload();

    PreviewSurface* Picture1 = nullptr;  // white, covers the preview area
    PreviewSurface* Picture2 = nullptr;  // the 93 × 53 logo
    QTimer Timer1;
    qint16 PreviewActive = 0;
    struct {
        qint32 Left = 0, Top = 0, Right = 0, Bottom = 0;
    } PreviewRect;
    double Picture2Left = 0, Picture2Top = 0;  // twips, in floating point

    // The logo's offset in an area, in twips, in floating point: negative in an area smaller than
    // the logo, which is then cut on both sides alike.
    static double CentredOffset(int areaPixels, double twipsPerPixel, int logoPixels) {
        return (areaPixels * twipsPerPixel - logoPixels * twipsPerPixel) / 2;
    }

private:
    // CtlProc's close request: the surface comes back into the form and the next tick ends it all.
    void CtlProcClose();
    std::function<void()> EndProgram;
};
