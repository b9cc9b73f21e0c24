#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QWidget;
class PasswordPrompt;

// The screen-saver password check: a yes/no answer before the show accepts to close.
namespace PasswordCheck {

// How a check hands its answer back: once, true for the right password, false for Cancel.
using Answer = std::function<void(bool accepted)>;

// The check: asked with the owner (the window it belongs to) and typed, what the user typed onto
// the locked screen to bring the prompt, the password's first characters ("" for a key that types
// nothing, a click or a move). A check is given either as a callable that answers later,
// void(owner, typed, Answer), or as one that answers at once, bool(owner, typed) or bool(owner).
class Verifier {
public:
    Verifier() = default;
    template <typename Check>
        requires std::is_invocable_v<Check&, QWidget*, const QString&, Answer>
    Verifier(Check check) : Call(std::move(check)) {}
    template <typename Check>
        requires std::is_invocable_r_v<bool, Check&, QWidget*, const QString&>
    Verifier(Check check)
        : Call([check = std::move(check)](QWidget* owner, const QString& typed, Answer answered) mutable {
              answered(check(owner, typed));
          }) {}
    template <typename Check>
        requires(!std::is_invocable_r_v<bool, Check&, QWidget*, const QString&> && std::is_invocable_r_v<bool, Check&, QWidget*>)
    Verifier(Check check)
        : Call([check = std::move(check)](QWidget* owner, const QString&, Answer answered) mutable {
              answered(check(owner));
          }) {}

    // Asks, and returns at once for a check that answers later: answered follows from the event loop
    // (a check that answers at once answers inside the call). Nothing waits for it: the show goes on.
    void Ask(QWidget* owner, const QString& typed, Answer answered) const { Call(owner, typed, std::move(answered)); }
    explicit operator bool() const { return bool(Call); }

private:
    std::function<void(QWidget*, const QString&, Answer)> Call;
};

// The platform's own check: the password prompt, shown at once (inside owner's window when there
// is one) and answered through answered when the prompt is done; the call returns at once. PAM is
// asked on a thread of its own while the prompt, disabled, goes on drawing and handling events.
// The prompt is given back (it deletes itself once it has answered).
PasswordPrompt* AskScreenSavePwd(QWidget* owner, const QString& typed, Answer answered);

}  // namespace PasswordCheck
