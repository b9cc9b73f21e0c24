#include "widgets/PasswordCheck.h"

#include "widgets/PasswordPrompt.h"

#include <memory>
#include <utility>

namespace PasswordCheck {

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

}  // namespace PasswordCheck
