#include "platform/InstanceLock.h"

#include "platform/DisplayPlatform.h"

#include "core/PlatformError.h"
#include "platform/TempFolder.h"

#include <QFile>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The display name as a file name: ":0" and ":0.0" (the same display, another screen) name one
// lock; anything else that cannot stand in a file name becomes "_".
QString FileNameOf(const QString& displayKey) {
    QString key = displayKey;
    const qsizetype colon = key.lastIndexOf(QLatin1Char(':'));
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    if (colon >= 0 && dot > colon) key.truncate(dot);
    QString name;
    for (const QChar c : key) name += (c.isLetterOrNumber() || c == QLatin1Char('-')) && c.unicode() < 128 ? c : QLatin1Char('_');
    return QStringLiteral("show-%1.lock").arg(name.left(100));
}

}  // namespace

QString InstanceLock::CurrentDisplayKey() { return DisplayPlatform::DisplayKey(); }

bool InstanceLock::TryAcquire(const QString& displayKey) {
    // The descriptors stay open, and so locked, until the process ends.
    static QHash<QString, int> held;
    if (held.contains(displayKey)) return true;
    QString path;
    try {
        path = TempFolder::PrivateFolder() + QLatin1Char('/') + FileNameOf(displayKey);
    } catch (const PlatformError&) {
        return true;
    }
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) return true;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(descriptor);
        return !busy;
    }
    held.insert(displayKey, descriptor);
    return true;
}
