#pragma once

#include <QList>
#include <QString>

#include <utility>

// The per-user store for application settings: one INI file per application under the user's
// configuration folder ($XDG_CONFIG_HOME/<application>/<application>.conf), one group per section.
namespace SettingsStore {

// The file that holds the settings of application.
QString StoreFile(const QString& application);
// The same file under another configuration folder: the store a program started with that
// folder as its own reads.
QString StoreFileIn(const QString& configFolder, const QString& application);

// The stored text of key, or defaultValue when the key is missing.
QString GetSetting(const QString& application, const QString& section, const QString& key,
                   const QString& defaultValue);

using KeyValues = QList<std::pair<QString, QString>>;

// Stores every key of values under section, in one save of the file (Files::SavedFile): the file
// is replaced whole or not at all, so a store that cannot be written, or a process killed while
// saving, leaves the settings as they were, and no lock file is left behind. Everything else in
// the file (other sections, other keys, comments) stays as it is. A store that cannot be written
// throws PlatformError with the system's reason.
void SaveSettingsIn(const QString& storeFile, const QString& section, const KeyValues& values);

// One key, the same way.
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
void SaveSettingIn(const QString& storeFile, const QString& section, const QString& key, const QString& value);

// The text of an INI file with values stored under section, the rest of text kept: what
// SaveSettingsIn writes.
QByteArray WithSettings(const QByteArray& text, const QString& section, const KeyValues& values);

}  // namespace SettingsStore
