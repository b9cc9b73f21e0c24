#include "platform/SettingsStore.h"

#include "platform/Files.h"
#include "core/PlatformError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace SettingsStore {

QString StoreFile(const QString& application) {
    return StoreFileIn(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation), application);
}

QString StoreFileIn(const QString& configFolder, const QString& application) {
    return configFolder + QLatin1Char('/') + application + QLatin1Char('/') + application + QStringLiteral(".conf");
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
    SaveSettingIn(StoreFile(application), section, key, value);
}

void SaveSettingIn(const QString& file, const QString& section, const QString& key, const QString& value) {
    QSettings store(file, QSettings::IniFormat);
    store.beginGroup(section);
    store.setValue(key, value);
    store.sync();
    if (store.status() == QSettings::NoError) return;
    // The store only says that it failed; the files service tells why.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QString reason = Files::ReplaceFailure(file);
    if (reason.isEmpty()) reason = QStringLiteral("the file could not be written");
    throw PlatformError(QStringLiteral("The settings could not be saved to %1: %2").arg(file, reason));
}

}  // namespace SettingsStore
