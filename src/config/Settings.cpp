#include "config/Settings.h"

#include "platform/SettingsStore.h"
#include "platform/UserFolders.h"
#include "core/NumberConventions.h"
#include "core/SettingRanges.h"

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
    using namespace Brindlewick;
    const SettingsState defaults;
    s.ImagePath = Get("ImagePath", DefaultImagePath());
    s.ImageInterval = GetNumber("ImageInterval", defaults.ImageInterval);
    s.ImageListFile = Get("ImageListFile", QString());
    s.FullScreen = GetNumber("FullScreen", defaults.FullScreen);
    s.ImagePositionRandom = GetNumber("ImagePositionRandom", defaults.ImagePositionRandom);
    s.ImageOrderRandom = GetNumber("ImageOrderRandom", defaults.ImageOrderRandom);
    s.AllImages = GetNumber("AllImages", defaults.AllImages);
    s.Blocks = GetNumber("Blocks", defaults.Blocks);
    s.DissolveType = Get("DissolveType", DissolveName(DissolveKind::Normal));
    s.DissolveDelay = GetNumber("DissolveDelay", defaults.DissolveDelay);
    s.MouseSensitivity = GetNumber("MouseSensitivity", defaults.MouseSensitivity);
    s.IgnoreMouse = GetNumber("IgnoreMouse", defaults.IgnoreMouse);
    s.KeepProportions = GetNumber("KeepProportions", defaults.KeepProportions);

    const auto clamp = [](qint16& value, SettingRange range) { value = std::clamp(value, range.Low, range.High); };
    clamp(s.ImageInterval, ImageIntervalRange);
    clamp(s.Blocks, BlocksRange);
    clamp(s.DissolveDelay, DissolveDelayRange);
    clamp(s.MouseSensitivity, MouseSensitivityRange);
    clamp(s.KeepProportions, KeepProportionsRange);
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
    for (size_t i = 0; i < Brindlewick::DissolveNameList.size(); ++i)
        table.DissolveNames[i] = QString::fromLatin1(Brindlewick::DissolveNameList[i]);
    table.DissolveNameCount = Brindlewick::HighestDissolveIndex;
}
