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

using Brindlewick::SettingsState;

// The keys in the store's order, each with the variable that holds it: text or a 16-bit number.
struct SettingKey {
    const char* Name;
    QString SettingsState::*Text;
    qint16 SettingsState::*Number;
};

constexpr SettingKey Keys[] = {
    {"ImagePath", &SettingsState::ImagePath, nullptr},
    {"ImageInterval", nullptr, &SettingsState::ImageInterval},
    {"ImageListFile", &SettingsState::ImageListFile, nullptr},
    {"FullScreen", nullptr, &SettingsState::FullScreen},
    {"ImagePositionRandom", nullptr, &SettingsState::ImagePositionRandom},
    {"ImageOrderRandom", nullptr, &SettingsState::ImageOrderRandom},
    {"AllImages", nullptr, &SettingsState::AllImages},
    {"Blocks", nullptr, &SettingsState::Blocks},
    {"DissolveType", &SettingsState::DissolveType, nullptr},
    {"DissolveDelay", nullptr, &SettingsState::DissolveDelay},
    {"MouseSensitivity", nullptr, &SettingsState::MouseSensitivity},
    {"IgnoreMouse", nullptr, &SettingsState::IgnoreMouse},
    {"KeepProportions", nullptr, &SettingsState::KeepProportions},
    {"ShowKeys", nullptr, &SettingsState::ShowKeys},
    {"IncludeSubfolders", nullptr, &SettingsState::IncludeSubfolders},
    {"Backdrop", nullptr, &SettingsState::Backdrop},
    {"Caption", nullptr, &SettingsState::Caption},
    {"Screens", nullptr, &SettingsState::Screens},
};

// What a key missing from the store reads as.
SettingsState Defaults() {
    SettingsState defaults;
    defaults.ImagePath = DefaultImagePath();
    // A first run shows the user's own pictures: Folder Mode on the pictures folder. Template Mode
    // would need a template that a new user does not have yet.
    defaults.AllImages = 1;
    defaults.DissolveType = Brindlewick::DissolveName(Brindlewick::DissolveKind::Normal);
    return defaults;
}

}  // namespace

void LoadSettings(SettingsState& s) {
    using namespace Brindlewick;
    const SettingsState defaults = Defaults();
    for (const SettingKey& key : Keys) {
        if (key.Text)
            s.*key.Text = Get(key.Name, defaults.*key.Text);
        else
            s.*key.Number = GetNumber(key.Name, defaults.*key.Number);
    }

    const auto clamp = [](qint16& value, SettingRange range) { value = std::clamp(value, range.Low, range.High); };
    clamp(s.ImageInterval, ImageIntervalRange);
    clamp(s.Blocks, BlocksRange);
    clamp(s.DissolveDelay, DissolveDelayRange);
    clamp(s.MouseSensitivity, MouseSensitivityRange);
    clamp(s.KeepProportions, KeepProportionsRange);
    clamp(s.ShowKeys, ShowKeysRange);
    clamp(s.IncludeSubfolders, IncludeSubfoldersRange);
    clamp(s.Backdrop, BackdropRange);
    clamp(s.Caption, CaptionRange);
    clamp(s.Screens, ScreensRange);
    if (s.ImageOrderRandom < ImageOrderRandomRange.Low || s.ImageOrderRandom > ImageOrderRandomRange.High) s.ImageOrderRandom = 0;
}

void SaveSettings(const SettingsState& s) {
    SaveSettings(s, SettingsStore::StoreFile(QLatin1String(Brindlewick::AppTitle)));
}

void SaveSettings(const SettingsState& s, const QString& storeFile) {
    // One save of the file for all of them: a process killed meanwhile leaves the old settings
    // whole, and a large store is read and written once, not once a key.
    SettingsStore::KeyValues values;
    for (const SettingKey& key : Keys)
        values.append({QLatin1String(key.Name), key.Text ? s.*key.Text : QString::number(s.*key.Number)});
    SettingsStore::SaveSettingsIn(storeFile, QLatin1String(Brindlewick::SettingsSection), values);
}

QString DefaultImagePath() { return UserFolders::PicturesFolder() + QLatin1Char('/'); }

void FillDissolveNames(Brindlewick::DissolveTable& table) {
    for (size_t i = 0; i < Brindlewick::DissolveNameList.size(); ++i)
        table.DissolveNames[i] = QString::fromLatin1(Brindlewick::DissolveNameList[i]);
    table.DissolveNameCount = Brindlewick::HighestDissolveIndex;
}
