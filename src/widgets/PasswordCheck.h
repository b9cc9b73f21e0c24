#pragma once

#include <QString>

#include <functional>

class QWidget;

// The screen-saver password check: a yes/no answer before the show accepts to close.
namespace PasswordCheck {

// typed: what the user typed onto the locked screen to bring the prompt, the password's first
// characters ("" for a key that types nothing, a click or a move).
using Verifier = std::function<bool(QWidget* owner, const QString& typed)>;

// The platform's own check, asked with owner as the window it belongs to.
bool VerifyScreenSavePwd(QWidget* owner, const QString& typed = QString());

}  // namespace PasswordCheck
