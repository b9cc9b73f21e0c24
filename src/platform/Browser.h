#pragma once

#include <QString>

#include <functional>

// Opening an address in the user's browser and a help page in the help viewer. Both hand the
// address to the desktop: to xdg-open where there is one, which says by its exit status whether a
// browser took the page, else to Qt's desktop services. A browser that cannot be found or started
// is often known only once xdg-open has ended, so the failure is told afterwards, to failed, with
// a description a user understands; nothing is told when the page opened.
namespace Browser {

using Failure = std::function<void(const QString& description)>;

void OpenAddress(const QString& address, Failure failed);

// Shows the local help page; a page that is not there is reported at once, not handed on.
void ShowHelpFile(const QString& path, Failure failed);

}  // namespace Browser
