#pragma once

#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class QWidget;

// The screen-saver password check: a yes/no answer before the show accepts to close.
namespace PasswordCheck {

// The check: Verifier(owner, typed), where typed is what the user typed onto the locked screen to
// bring the prompt, the password's first characters ("" for a key that types nothing, a click or a
// move). A check that has no use for it may be given as a callable of the owner alone.
class Verifier {
public:
    Verifier() = default;
    template <typename Check>
        requires std::is_invocable_r_v<bool, Check&, QWidget*, const QString&>
    Verifier(Check check) : Call(std::move(check)) {}
    template <typename Check>
        requires(!std::is_invocable_r_v<bool, Check&, QWidget*, const QString&> && std::is_invocable_r_v<bool, Check&, QWidget*>)
    Verifier(Check check) : Call([check = std::move(check)](QWidget* owner, const QString&) mutable { return check(owner); }) {}

    bool operator()(QWidget* owner, const QString& typed = QString()) const { return Call(owner, typed); }
    explicit operator bool() const { return bool(Call); }

private:
    std::function<bool(QWidget*, const QString&)> Call;
};

// The platform's own check, asked with owner as the window it belongs to.
bool VerifyScreenSavePwd(QWidget* owner, const QString& typed = QString());

}  // namespace PasswordCheck
