// The password check against a test PAM stack (run by the test "pam.wrapper" under
// scripts/with-pam-wrapper; left out of the plain run of the unit tests, and skipped elsewhere).
#include "platform/PamAuthenticator.h"
#include "widgets/PasswordCheck.h"
#include "widgets/PasswordPrompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// The check asked as the show asks it, and its answer waited for here, in the test.
bool AskAndWait(QWidget* owner, const QString& typed = QString()) {
    std::optional<bool> answer;
    QEventLoop loop;
    PasswordCheck::AskScreenSavePwd(owner, typed, [&](bool accepted) {
        answer = accepted;
        loop.quit();
    });
    if (!answer) loop.exec();
    return answer.value_or(false);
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
    answered = AskAndWait(nullptr);
    return answered;
}

// The key typed onto the locked screen that brought the prompt is the password's first character:
// the rest typed after it makes the right password, and a stray first key makes a wrong one.
TEST_F(Pam, TheKeyThatBroughtThePromptIsThePasswordsFirstCharacter) {
    const QString right = qEnvironmentVariable("GH_TEST_PASSWORD");
    ASSERT_GE(right.size(), 2);
    const struct {
        QString Typed, Rest;
        bool Accepted;
    } cases[] = {{right.left(1), right.mid(1), true}, {QStringLiteral("x"), right, false}, {QString(), right, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        QString field;
        QTimer::singleShot(50, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* prompt = qobject_cast<PasswordPrompt*>(w);
                if (!prompt || !prompt->isVisible()) continue;
                field = prompt->Password->text();
                for (const QChar k : c.Rest) {  // typed, as the keys that follow reach the field
                    QKeyEvent press(QEvent::KeyPress, k.toUpper().unicode(), Qt::NoModifier, QString(k));
                    QCoreApplication::sendEvent(prompt->Password, &press);
                }
                prompt->Ok->click();
                QTimer::singleShot(3000, prompt, [prompt] { prompt->reject(); });
            }
        });
        EXPECT_EQ(AskAndWait(nullptr, c.Typed), c.Accepted);
        EXPECT_EQ(field, c.Typed);
    }
}

TEST_F(Pam, ThePromptAnswersYesOnlyForTheRightPassword) {
    EXPECT_TRUE(Prompt(qEnvironmentVariable("GH_TEST_PASSWORD"), false));
    QString message;
    EXPECT_FALSE(Prompt(QStringLiteral("wrong"), false, &message));
    EXPECT_EQ(message, "Wrong password");
    EXPECT_FALSE(Prompt(QString(), true));
}

}  // namespace

namespace {

// Keys reach the part of the show window that has its focus, as the keyboard held on the show
// delivers them.
void Type(QWidget& show, int key, const QString& text = QString()) {
    QWidget* target = show.focusWidget() ? show.focusWidget() : &show;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(show.focusWidget() ? show.focusWidget() : &show, &release);
}

void TypeText(QWidget& show, const QString& text) {
    for (const QChar c : text) Type(show, c.toUpper().unicode(), QString(c));
}

bool WaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

// Over a show the prompt is drawn inside the show's window and its field takes the keys at once;
// after a refusal the keys typed while it waits are dropped (Return there closes nothing), and the
// field has the focus again as soon as it takes attempts.
TEST_F(Pam, OverTheShowThePromptIsPartOfItsWindowAndDropsKeysWhileItWaits) {
    QWidget show;
    show.setGeometry(0, 0, 800, 600);
    show.show();
    PasswordPrompt prompt(&show);
    prompt.show();
    EXPECT_FALSE(prompt.isWindow());
    EXPECT_EQ(prompt.window(), &show);
    EXPECT_NEAR(prompt.geometry().center().x(), 400, 2);
    EXPECT_NEAR(prompt.geometry().center().y(), 300, 2);
    EXPECT_EQ(show.focusWidget(), prompt.Password);

    TypeText(show, QStringLiteral("wrong"));
    EXPECT_EQ(prompt.Password->text(), "wrong");
    Type(show, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return prompt.Message->text() == "Wrong password"; }, 5000));
    ASSERT_FALSE(prompt.Password->isEnabled());
    Type(show, Qt::Key_Return);
    Type(show, Qt::Key_Escape);
    TypeText(show, QStringLiteral("abc"));
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.result(), 0);
    EXPECT_TRUE(prompt.Password->text().isEmpty());

    ASSERT_TRUE(WaitFor([&] { return prompt.Password->isEnabled(); }, 5000));
    EXPECT_EQ(show.focusWidget(), prompt.Password);
    TypeText(show, qEnvironmentVariable("GH_TEST_PASSWORD"));
    Type(show, Qt::Key_Return);
    EXPECT_TRUE(WaitFor([&] { return prompt.result() == QDialog::Accepted; }, 5000));
}

// The pause after a refusal counts from the attempt: with PAM's own delay of several seconds
// (pam_faildelay, as pam_unix has one of about two), the field takes the next attempt as soon as PAM
// has refused, not two seconds more after it.
TEST_F(Pam, ThePauseAfterARefusalCountsFromTheAttempt) {
    qputenv("GLIMMERHAVEN_PAM_SERVICE", "glimmerhaven-test-slow");
    QWidget show;
    show.setGeometry(0, 0, 800, 600);
    show.show();
    PasswordPrompt prompt(&show);
    prompt.show();
    QElapsedTimer attempt;
    TypeText(show, QStringLiteral("wrong"));
    attempt.start();
    Type(show, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return prompt.Message->text() == "Wrong password"; }, 15000));
    const qint64 refused = attempt.elapsed();
    if (refused < 2500) GTEST_SKIP() << "PAM refused in " << refused << " ms: no pam_faildelay in the test stack";
    // Two seconds after the attempt have long passed: the field is back at once (a second is only a
    // guard; two seconds more after the refusal would be the fault).
    EXPECT_TRUE(WaitFor([&] { return prompt.Password->isEnabled(); }, 1000))
        << "refused after " << refused << " ms, still disabled " << attempt.elapsed() - refused << " ms later";
    EXPECT_EQ(show.focusWidget(), prompt.Password);
}


// The check over the show is asked and returns at once: the prompt is up inside the show's window,
// the window's events go on while PAM checks (the prompt disabled meanwhile), the answer comes
// once from the event loop, and a prompt that goes with its window answers no.
TEST_F(Pam, TheCheckAnswersLaterWhileTheShowGoesOn) {
    const QString right = qEnvironmentVariable("GH_TEST_PASSWORD");
    struct Case {
        const char* Name;
        QString Typed, Rest;
        bool Cancel;
        bool Accepted;
    };
    for (const Case& c : {Case{"right", right.left(1), right.mid(1), false, true}, Case{"cancelled", QString(), QString(), true, false}}) {
        SCOPED_TRACE(c.Name);
        QWidget show;
        show.setGeometry(0, 0, 800, 600);
        show.show();
        std::vector<bool> answers;
        PasswordPrompt* prompt = PasswordCheck::AskScreenSavePwd(&show, c.Typed, [&](bool accepted) { answers.push_back(accepted); });
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(answers.empty());
        QPointer<PasswordPrompt> watched(prompt);
        ASSERT_TRUE(WaitFor([&] { return prompt->isVisible(); }, 5000));
        EXPECT_FALSE(prompt->isWindow());
        EXPECT_EQ(prompt->Password->text(), c.Typed);
        if (c.Cancel) {
            Type(show, Qt::Key_Escape);
        } else {
            TypeText(show, c.Rest);
            Type(show, Qt::Key_Return);
            // Return has been handled and PAM's answer has not: it comes through the event loop.
            EXPECT_TRUE(answers.empty());
            EXPECT_FALSE(prompt->Password->isEnabled());  // while PAM checks
            EXPECT_FALSE(prompt->Ok->isEnabled());
        }
        ASSERT_TRUE(WaitFor([&] { return !answers.empty() && watched.isNull(); }, 5000));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.Accepted);
    }
    {
        auto show = std::make_unique<QWidget>();
        show->show();
        std::vector<bool> answers;
        PasswordCheck::AskScreenSavePwd(show.get(), QString(), [&](bool accepted) { answers.push_back(accepted); });
        show.reset();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_FALSE(answers[0]);
    }
}
