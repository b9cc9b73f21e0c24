#include "platform/Browser.h"

#include "core/PlatformError.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Browser {

void OpenAddress(const QString& address) {
    if (!QDesktopServices::openUrl(QUrl(address)))
        throw PlatformError(QStringLiteral("No browser could be started for ") + address);
}

void ShowHelpFile(const QString& path) {
    if (!QFileInfo(path).isFile()) throw PlatformError(QStringLiteral("The help file was not found: ") + path);
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        throw PlatformError(QStringLiteral("No help viewer could be started for ") + path);
}

}  // namespace Browser
