#pragma once

#include <functional>

class QWidget;

// The screen-saver password check: a yes/no answer before the show accepts to close.
namespace PasswordCheck {

using Verifier = std::function<bool(QWidget* owner)>;

// The platform's own check, asked with owner as the window it belongs to.
bool VerifyScreenSavePwd(QWidget* owner);

}  // namespace PasswordCheck
