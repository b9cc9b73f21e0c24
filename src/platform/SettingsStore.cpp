#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace SettingsStore {

QString StoreFile(const QString& application) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + application +
           QLatin1Char('/') + application + QStringLiteral(".conf");
}

QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue) {
    QSettings store(StoreFile(application), QSettings::IniFormat);
    store.beginGroup(section);
    const QVariant value = store.value(key);
    if (!value.isValid()) return defaultValue;
    // A hand-edited value with unquoted commas reads back as a list; it was meant as one text.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value) {
    QSettings store(StoreFile(application), QSettings::IniFormat);
    store.beginGroup(section);
    store.setValue(key, value);
    store.sync();
    if (store.status() == QSettings::NoError) return;
    // The store only says that it failed; the files service tells why.
    const QString file = StoreFile(application);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString reason = Files::ReplaceFailure(file);
    if (reason.isEmpty()) reason = QStringLiteral("the file could not be written");
    throw PlatformError(QStringLiteral("The settings could not be saved to %1: %2").arg(file, reason));
}

}  // namespace SettingsStore
