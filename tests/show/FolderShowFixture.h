#pragma once

// The shape most show-window tests take: a show of the pictures in the test's private folder
// "pictures", in order, with the plain cut, no sound, every password right, the clock at midnight,
// and an end that ends nothing. A test adds its pictures and settings, then opens the window.
#include "FakeMediaPlayer.h"
#include "ProgramShow.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "core/ProgramState.h"
#include "show/MainForm.h"

#include <QDir>

#include <memory>

class FolderShowFixture : public IsolatedTest {
protected:
    void SetUpFolderShow(unsigned seed) {
        IsolatedTest::SetUp();
        UsePrivateRuntimeFolder();
        Brindlewick::Seed(seed);
        FillDissolveNames(Brindlewick::Dissolve);
        Brindlewick::Settings.AllImages = 1;
        Brindlewick::Settings.ImagePath = TempPath("pictures");
        Brindlewick::Settings.DissolveType = QStringLiteral("Normal");
        QDir().mkpath(TempPath("pictures"));
    }
    void TearDown() override {
        Form.reset();
        IsolatedTest::TearDown();
    }
    static MainForm::Services QuietServices() {
        MainForm::Services services;
        services.Player = std::make_unique<FakeMediaPlayer>();
        services.VerifyPassword = [](QWidget*) { return true; };
        services.SecondsSinceMidnight = [] { return 0.0; };
        services.EndProgram = [] {};
        return services;
    }
    // The window, made with these services; Form_Load is the test's to call.
    MainForm& MakeForm(MainForm::Services services) {
        Form = std::make_unique<MainForm>(ProgramShow(), std::move(services));
        return *Form;
    }
    std::unique_ptr<MainForm> Form;
};
