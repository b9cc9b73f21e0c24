// The password check against a test PAM stack (run by the test "pam.wrapper" under
// scripts/with-pam-wrapper; left out of the plain run of the unit tests, and skipped elsewhere).
#include "platform/PamAuthenticator.h"
#include "platform/PasswordCheck.h"
#include "platform/PasswordPrompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class Pam : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariable("PAM_WRAPPER") != QLatin1String("1"))
            GTEST_SKIP() << "runs under scripts/with-pam-wrapper (the test pam.wrapper)";
        Saved = qgetenv("GLIMMERHAVEN_PAM_SERVICE");
    }
    void TearDown() override {
        if (!Saved.isNull()) qputenv("GLIMMERHAVEN_PAM_SERVICE", Saved);
    }
    PamAuthenticator::Result Check(const char* password) {
        std::string held(password);
        const auto result = PamAuthenticator::Authenticate(PamAuthenticator::CurrentUser(), held);
        EXPECT_TRUE(held.empty());  // wiped, whatever the outcome
        return result;
    }
    QByteArray Saved;
};

TEST_F(Pam, OnlyTheRightPasswordIsAccepted) {
    const std::string right = qEnvironmentVariable("GH_TEST_PASSWORD").toStdString();
    EXPECT_TRUE(Check(right.c_str()).Accepted);
    const auto wrong = Check("wrong horse");
    EXPECT_FALSE(wrong.Accepted);
    EXPECT_EQ(wrong.Reason, "Wrong password");
    EXPECT_FALSE(Check("").Accepted);
}

TEST_F(Pam, AServiceThatIsMissingOrNamesAPathIsRefusedWithTheReason) {
    qputenv("GLIMMERHAVEN_PAM_SERVICE", "no-such-service");
    const auto missing = Check("correct horse");
    EXPECT_FALSE(missing.Accepted);
    EXPECT_FALSE(missing.Reason.isEmpty());
    qputenv("GLIMMERHAVEN_PAM_SERVICE", "../etc/passwd");
    const auto path = Check("correct horse");
    EXPECT_FALSE(path.Accepted);
    EXPECT_TRUE(path.Reason.contains("bad service name"));
}

// Types into the prompt once it is up, then waits for its answer.
bool Prompt(const QString& password, bool cancel, QString* message = nullptr) {
    bool answered = false;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* prompt = qobject_cast<PasswordPrompt*>(w);
            if (!prompt || !prompt->isVisible()) continue;
            if (cancel) {
                prompt->Cancel->click();
                return;
            }
            prompt->Password->setText(password);
            prompt->Ok->click();
            // A refusal leaves the prompt open: note what it says, then give up.
            QTimer::singleShot(3000, prompt, [prompt, message] {
                if (message) *message = prompt->Message->text();
                prompt->reject();
            });
        }
    });
    answered = PasswordCheck::VerifyScreenSavePwd(nullptr);
    return answered;
}

TEST_F(Pam, ThePromptAnswersYesOnlyForTheRightPassword) {
    EXPECT_TRUE(Prompt(qEnvironmentVariable("GH_TEST_PASSWORD"), false));
    QString message;
    EXPECT_FALSE(Prompt(QStringLiteral("wrong"), false, &message));
    EXPECT_EQ(message, "Wrong password");
    EXPECT_FALSE(Prompt(QString(), true));
}

}  // namespace
