/*
 * Shows a preview inside another program's window and calls EndProgram when that window is gone or
 * the preview was asked to close. The constructor makes two parentless surfaces; Form_Load places
 * them in the host and starts the timer, whose ticks decide when Form_Unload runs. Form_Load
 * relies on the host handle, twips per pixel and settings that Main fills before it runs the
 * preview handler.
 */
#include "app/ControlForm.h"

#include "picture/BuiltInPictures.h"
#include "platform/ForeignWindow.h"
#include "core/ProgramState.h"
#include "core/SharedRoutines.h"

#include <QCloseEvent>

#include <cmath>

void PreviewSurface::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit CloseRequested();
}

ControlForm::ControlForm(std::function<void()> endProgram) : EndProgram(std::move(endProgram)) {
    setWindowTitle(QLatin1String(Brindlewick::AppTitle));
    Picture1 = new PreviewSurface;
    Picture1->setAutoFillBackground(true);
    Picture1->setStyleSheet(QStringLiteral("background: white;"));
    Picture2 = new PreviewSurface;
    Picture2->setPixmap(QPixmap::fromImage(BuiltInPictures::Logo()));
    Picture2->setStyleSheet(QStringLiteral("background: white;"));
    Picture2->resize(BuiltInPictures::Logo().size());
    connect(Picture1, &PreviewSurface::CloseRequested, this, &ControlForm::CtlProcClose);
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &ControlForm::Timer1_Timer);
}

// The surfaces are created without a Qt parent, so the form has to delete them itself.
ControlForm::~ControlForm() {
    delete Picture1;
    delete Picture2;
}

void ControlForm::Form_Load() {
    using namespace Brindlewick;
    Trace(QStringLiteral("S: ControlForm Form_Load"));
    // The setting the show reads as seconds is read here as milliseconds.
    Timer1.setInterval(Settings.ImageInterval);
    const QSize area = ForeignWindow::ClientSize(Startup.ParentHwnd);
    PreviewRect = {0, 0, area.width(), area.height()};
    const double tppX = Startup.TwipsPerPixelX, tppY = Startup.TwipsPerPixelY;
    Picture1->resize(std::max(1, PreviewRect.Right - PreviewRect.Left), std::max(1, PreviewRect.Bottom - PreviewRect.Top));
    Picture2Left = CentredOffset(PreviewRect.Right - PreviewRect.Left, tppX, Picture2->width());
    Picture2Top = CentredOffset(PreviewRect.Bottom - PreviewRect.Top, tppY, Picture2->height());
    if (!area.isEmpty()) {
        // Picture1 first, then the logo above it; in a smaller area the logo is cut on both sides.
        ForeignWindow::EmbedInto(*Picture1, Startup.ParentHwnd, QPoint(0, 0));
        // Floor rounds negative offsets down where a plain cast would round towards zero: an 80
        // pixel wide area and the 93 pixel logo at 15 twips give -97.5 twips, -6.5 pixels, so -7.
        ForeignWindow::EmbedInto(*Picture2, Startup.ParentHwnd,
                                 QPoint(int(std::floor(Picture2Left / tppX)), int(std::floor(Picture2Top / tppY))));
    }
    // Nonzero means active; the timer's handler unloads on zero, so this must be set before the
    // first tick.
    PreviewActive = -1;
    Timer1.start();
    Trace(QStringLiteral("E: ControlForm Form_Load"));
}

void ControlForm::Timer1_Timer() {
    if (!ForeignWindow::Exists(Brindlewick::Startup.ParentHwnd) || !PreviewActive) Form_Unload();
}

void ControlForm::CtlProcClose() {
    ForeignWindow::Detach(*Picture1);
    PreviewActive = 0;
}

void ControlForm::Form_Unload() {
    // Stopped first, so that no further tick calls EndProgram again.
    Timer1.stop();
    EndProgram();
}
