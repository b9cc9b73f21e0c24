#include "widgets/PasswordCheck.h"

#include "widgets/PasswordPrompt.h"

#include <QEventLoop>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

namespace PasswordCheck {

bool Verifier::operator()(QWidget* owner, const QString& typed) const {
    // A check that answers at once needs no loop; one that answers later is waited for in a loop of
    // its own, for a caller that cannot yet take the answer later (Ask is the way without one).
    auto answer = std::make_shared<std::optional<bool>>();
    auto waiting = std::make_shared<QPointer<QEventLoop>>();
    Call(owner, typed, [answer, waiting](bool accepted) {
        *answer = accepted;
        if (*waiting) (*waiting)->quit();
    });
    if (!answer->has_value()) {
        QEventLoop loop;
        *waiting = &loop;
        loop.exec();
    }
    return answer->value_or(false);
}

PasswordPrompt* AskScreenSavePwd(QWidget* owner, const QString& typed, Answer answered) {
    auto* prompt = new PasswordPrompt(owner);
    prompt->StartWith(typed);
    // Over a show that is drawn on a lock's surfaces rather than on a window, the prompt is drawn
    // there too.
    if (owner && owner->testAttribute(Qt::WA_DontShowOnScreen)) prompt->setAttribute(Qt::WA_DontShowOnScreen);
    // Answered once: by the prompt, or as a no when the prompt goes unanswered with its owner.
    auto once = std::make_shared<Answer>(std::move(answered));
    const auto give = [once](bool accepted) {
        if (Answer answer = std::exchange(*once, nullptr)) answer(accepted);
    };
    QObject::connect(prompt, &PasswordPrompt::Answered, prompt, [prompt, give](bool accepted) {
        prompt->deleteLater();
        give(accepted);
    });
    QObject::connect(prompt, &QObject::destroyed, [give] { give(false); });
    prompt->open();
    return prompt;
}

bool VerifyScreenSavePwd(QWidget* owner, const QString& typed) {
    return Verifier(&AskScreenSavePwd)(owner, typed);
}

}  // namespace PasswordCheck
