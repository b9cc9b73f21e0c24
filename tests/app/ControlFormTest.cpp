// The preview form where no host can be had (the offscreen platform has no foreign windows).
#include "app/ControlForm.h"

#include "TestSupport.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

TEST(ControlForm, LogoIsCentredInFloatingPointTwips) {
    EXPECT_DOUBLE_EQ(ControlForm::CentredOffset(152, 15, 93), 442.5);
    EXPECT_DOUBLE_EQ(ControlForm::CentredOffset(112, 15, 53), 442.5);
    EXPECT_DOUBLE_EQ(ControlForm::CentredOffset(60, 15, 93), -247.5);  // cut on both sides alike
}

class ControlFormTest : public IsolatedTest {};

TEST_F(ControlFormTest, WithoutAHostTheFirstTickEndsThePreview) {
    Brindlewick::Settings.ImageInterval = 10;
    for (const quint32 host : {0u, 4194303u}) {
        Brindlewick::Startup.ParentHwnd = host;
        int ended = 0;
        ControlForm form([&] { ++ended; });
        form.Form_Load();
        EXPECT_EQ(form.Timer1.interval(), 10);  // milliseconds: the show's seconds, read as ms here
        EXPECT_EQ(form.PreviewActive, -1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.PreviewRect.Right, 0);
        QElapsedTimer clock;
        clock.start();
        while (!ended && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        EXPECT_EQ(ended, 1);
    }
}

TEST_F(ControlFormTest, ACloseRequestTakesTheSurfaceOutAndTheNextTickEnds) {
    int ended = 0;
    ControlForm form([&] { ++ended; });
    form.Form_Load();
    form.Timer1.stop();
    form.Picture1->close();  // what the host's delete message becomes
    EXPECT_EQ(form.PreviewActive, 0);
    EXPECT_FALSE(form.Picture1->isVisible());
    EXPECT_EQ(ended, 0);
    form.Timer1_Timer();
    EXPECT_EQ(ended, 1);
}

}  // namespace
