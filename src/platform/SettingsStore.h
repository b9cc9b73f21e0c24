#pragma once

#include <QString>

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

// Stores value under key. A store that cannot be written throws PlatformError with the system's
// reason; the file is replaced whole or not at all, so the settings then stay as they were.
void SaveSetting(const QString& application, const QString& section, const QString& key, const QString& value);
// The same into the store file given.
void SaveSettingIn(const QString& storeFile, const QString& section, const QString& key, const QString& value);

}  // namespace SettingsStore
