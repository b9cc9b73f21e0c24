#pragma once

#include <QString>

// Opening an address in the user's browser and a help page in the help viewer. Both hand the
// address to the desktop; a failure throws PlatformError.
namespace Browser {

void OpenAddress(const QString& address);

// Shows the local help page; a page that is not there is reported rather than handed on.
void ShowHelpFile(const QString& path);

}  // namespace Browser
