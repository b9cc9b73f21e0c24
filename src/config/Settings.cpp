#include "config/Settings.h"

#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "core/NumberConventions.h"

#include <algorithm>

namespace {

QString Get(const char* key, const QString& defaultValue) {
    return SettingsStore::GetSetting(QLatin1String(Brindlewick::AppTitle), QLatin1String(Brindlewick::SettingsSection),
                                     QLatin1String(key), defaultValue);
}

qint16 GetNumber(const char* key, qint16 defaultValue) {
    return Numbers::ToInt16(Numbers::LenientNumber(Get(key, QString::number(defaultValue))));
}


}  // namespace

void LoadSettings(Brindlewick::SettingsState& s) {
    s.ImagePath = Get("ImagePath", DefaultImagePath());
    s.ImageInterval = GetNumber("ImageInterval", 10);
    s.ImageListFile = Get("ImageListFile", QString());
    s.FullScreen = GetNumber("FullScreen", 0);
    s.ImagePositionRandom = GetNumber("ImagePositionRandom", 0);
    s.ImageOrderRandom = GetNumber("ImageOrderRandom", 0);
    s.AllImages = GetNumber("AllImages", 0);
    s.Blocks = GetNumber("Blocks", 10);
    s.DissolveType = Get("DissolveType", QStringLiteral("Normal"));
    s.DissolveDelay = GetNumber("DissolveDelay", 0);
    s.MouseSensitivity = GetNumber("MouseSensitivity", 100);
    s.IgnoreMouse = GetNumber("IgnoreMouse", 0);
    s.KeepProportions = GetNumber("KeepProportions", 1);

    const auto clamp = [](qint16& value, qint16 low, qint16 high) { value = std::clamp(value, low, high); };
    clamp(s.ImageInterval, 1, 120);
    clamp(s.Blocks, 10, 50);
    clamp(s.DissolveDelay, 0, 200);
    clamp(s.MouseSensitivity, 10, 500);
    clamp(s.KeepProportions, 0, 1);
}

void SaveSettings(const Brindlewick::SettingsState& s) {
    SaveSettings(s, SettingsStore::StoreFile(QLatin1String(Brindlewick::AppTitle)));
}

void SaveSettings(const Brindlewick::SettingsState& s, const QString& storeFile) {
    const auto Put = [&storeFile](const char* key, const QString& value) {
        SettingsStore::SaveSettingIn(storeFile, QLatin1String(Brindlewick::SettingsSection), QLatin1String(key), value);
    };
    Put("ImagePath", s.ImagePath);
    Put("ImageInterval", QString::number(s.ImageInterval));
    Put("ImageListFile", s.ImageListFile);
    Put("FullScreen", QString::number(s.FullScreen));
    Put("ImagePositionRandom", QString::number(s.ImagePositionRandom));
    Put("ImageOrderRandom", QString::number(s.ImageOrderRandom));
    Put("AllImages", QString::number(s.AllImages));
    Put("Blocks", QString::number(s.Blocks));
    Put("DissolveType", s.DissolveType);
    Put("DissolveDelay", QString::number(s.DissolveDelay));
    Put("MouseSensitivity", QString::number(s.MouseSensitivity));
    Put("IgnoreMouse", QString::number(s.IgnoreMouse));
    Put("KeepProportions", QString::number(s.KeepProportions));
}

QString DefaultImagePath() { return UserFolders::PicturesFolder() + QLatin1Char('/'); }

void FillDissolveNames(Brindlewick::DissolveTable& table) {
    table.DissolveNames = {
        QStringLiteral("Random"),
        QStringLiteral("Normal"),
        QStringLiteral("Random Blocks"),
        QStringLiteral("Top To Bottom"),
        QStringLiteral("Bottom To Top"),
        QStringLiteral("Top/Bottom To Center"),
        QStringLiteral("Random Horizontal"),
        QStringLiteral("Left To Right"),
        QStringLiteral("Right To Left"),
        QStringLiteral("Left/Right To Center"),
        QStringLiteral("Random Vertical"),
        QStringLiteral("Slide Bottom To Center"),
        QStringLiteral("Slide Top To Center"),
        QStringLiteral("Slide Right To Center"),
        QStringLiteral("Slide Left To Center"),
    };
    table.DissolveNameCount = 14;
}
