/*
 * Gives tests private folders, file helpers and a folder that refuses writes. SetUp saves the
 * environment variables, points them into Temp and then resets the program state; TearDown puts
 * the variables back before resetting again, so neither folders nor state carry over to the next
 * test. ReadOnlyFolder makes its folder read-only in one of two ways, depending on the user, and
 * its destructor undoes the one that was used.
 */
#include "TestSupport.h"

#include "core/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>

#include <unistd.h>

void IsolatedTest::SetUp() {
    ASSERT_TRUE(Temp.isValid());
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing; TearDown relies on this to choose between unsetting and restoring.
    SavedConfigHome = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(ConfigFolder());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(ConfigFolder()));
    // The show keeps the place in a shuffle there: a test's own, never the user's.
    SavedStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(TempPath(QStringLiteral("state"))));
    Brindlewick::Reset();
}

void IsolatedTest::UsePrivateRuntimeFolder() {
    // Only the first call saves the value: a second one would record the private folder as the old
    // setting.
    if (!RuntimeChanged) SavedRuntime = qgetenv("XDG_RUNTIME_DIR");
    RuntimeChanged = true;
    QDir().mkpath(TempPath("runtime"));
    QFile::setPermissions(TempPath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(TempPath("runtime")));
}

void IsolatedTest::TearDown() {
    if (RuntimeChanged) {
        if (SavedRuntime.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", SavedRuntime);
        RuntimeChanged = false;
    }
    if (SavedConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", SavedConfigHome);
    if (SavedStateHome.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", SavedStateHome);
    Brindlewick::Reset();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QImage FourQuarters(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height / 2, Qt::red);
    // The right and lower parts take the remainder, so odd sizes leave no gap: width 5 splits into
    // 2 and 3.
    p.fillRect(width / 2, 0, width - width / 2, height / 2, Qt::green);
    p.fillRect(0, height / 2, width / 2, height - height / 2, Qt::blue);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, Qt::yellow);
    return image;
}

ReadOnlyFolder::ReadOnlyFolder(const QString& content, const QString& path) : Where(path) {
    QDir().mkpath(content);
    if (geteuid() == 0) {
        QDir().mkpath(path);
        Mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), QStringLiteral("-o"),
                                                              QStringLiteral("ro"), content, path}) == 0;
    } else {
        // The folder itself is moved here, so content no longer exists under its old name, whereas
        // the bind mount leaves it in place.
        QDir().rename(content, path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::ExeOther);
    }
    QFile probe(path + QStringLiteral("/.probe"));
    // Judged by trying to create a file; if that succeeds, the probe is removed again.
    IsReady = !probe.open(QIODevice::WriteOnly);
    if (!IsReady) probe.remove();
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Deleting the files inside needs write permission on the folder, so this must run before an
    // enclosing temporary folder is removed.
    if (Mounted) QProcess::execute(QStringLiteral("umount"), {Where});
    else QFile::setPermissions(Where, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
