// Saving the thirteen settings into a store of 20 MB (a store other programs or hand edits have
// filled), against the floor of reading the same bytes and writing them back to the disk once.
// Each key once rewrote the whole file: 9.2 s for such a store.
#include "Ratio.h"

#include "config/Settings.h"
#include "platform/SettingsStore.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QTemporaryDir& Folder() {
    static const QTemporaryDir folder;
    return folder;
}

void Fill();

QString Store() {
    static const bool filled = (Fill(), true);
    (void)filled;
    return Folder().path() + QStringLiteral("/Glimmerhaven.conf");
}

void Fill() {
    QByteArray text = "[Settings]\nImagePath=/home/ann/Pictures/\nImageInterval=10\n\n[History]\n";
    for (int i = 0; text.size() < (20 << 20); ++i)
        text += "Entry" + QByteArray::number(i) + "=/home/ann/Pictures/holiday/picture" + QByteArray::number(i) + ".jpg\n";
    QFile file(Folder().path() + QStringLiteral("/Glimmerhaven.conf"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

long SaveAll() {
    Brindlewick::SettingsState settings;
    settings.ImagePath = QStringLiteral("/home/ann/Pictures/");
    SaveSettings(settings, Store());
    return long(QFile(Store()).size());
}

long CopyOnce() {
    QFile in(Store());
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const QByteArray copy = QFile::encodeName(Folder().path() + QStringLiteral("/copy"));
    const int out = ::open(copy.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const ssize_t written = ::write(out, bytes.constData(), size_t(bytes.size()));
    ::fsync(out);
    ::close(out);
    return long(written);
}

const RegisterBenchmark Registered({"settings save, 20 MB store", SaveAll, CopyOnce, 2.0, {}, {}});

}  // namespace
