#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace UserFolders {

QString PicturesFolder() {
    // The desktop's own choice first (Qt reads XDG_PICTURES_DIR from user-dirs.dirs, as
    // xdg-user-dir does), then the usual ~/Pictures, then home: a first run should open on a
    // folder that exists.
    const QString home = QDir::homePath();
    for (const QString& folder : {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                  home + QStringLiteral("/Pictures")}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return QDir::cleanPath(folder);
    }
    return QDir::cleanPath(home);
}

QString StateFolder() {
    // The base directory standard ignores a relative XDG_STATE_HOME.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base) + QStringLiteral("/Glimmerhaven");
}

}  // namespace UserFolders
