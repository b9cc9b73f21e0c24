/*
 * Checks how the settings get from an INI file into a SettingsState and back. Store plants one raw
 * text through QSettings, bypassing SaveSettings, and Loaded runs LoadSettings on a new state, so
 * odd texts can be tried that a save would not write. The tests cover the place of the file, the
 * defaults of an empty store, the clamping of numbers, a full save and load, and a file written by
 * hand. The last test needs no store: it checks the table of dissolve names.
 */
#include "config/Settings.h"

#include "TestSupport.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

// Holds no open store between calls: both helpers go to the file by its path, so a test can mix
// planting, loading and saving in any order.
class SettingsTest : public IsolatedTest {
protected:
    // The QSettings lives only for this call, and its destructor writes the pending value out, so
    // a load that follows finds it in the file.
    void Store(const char* key, const QString& value) {
        QSettings store(SettingsStore::StoreFile(QStringLiteral("Glimmerhaven")), QSettings::IniFormat);
        store.setValue(QStringLiteral("Settings/") + QLatin1String(key), value);
    }
    // Starts from a new state at each call, so a field that the load leaves alone cannot carry a
    // value over from an earlier case.
    Brindlewick::SettingsState Loaded() {
        Brindlewick::SettingsState s;
        LoadSettings(s);
        return s;
    }
};

// The name given is used twice, once for the folder and once for the file in it.
TEST_F(SettingsTest, StoreLivesInTheUsersConfigFolder) {
    EXPECT_EQ(SettingsStore::StoreFile(QStringLiteral("Glimmerhaven")), ConfigFolder() + "/Glimmerhaven/Glimmerhaven.conf");
}

// The fallback for a missing key is not the one for a bad text: with no ImageInterval the result
// is 10, while the stored text "abc" gives 1 in the table of the next test.
TEST_F(SettingsTest, EmptyStoreGivesTheDefaults) {
    const auto s = Loaded();
    EXPECT_EQ(s.ImagePath, DefaultImagePath());
    EXPECT_EQ(s.ImageInterval, 10);
    EXPECT_EQ(s.ImageListFile, "");
    EXPECT_EQ(s.FullScreen, 0);
    EXPECT_EQ(s.ImagePositionRandom, 0);
    EXPECT_EQ(s.ImageOrderRandom, 0);
    EXPECT_EQ(s.AllImages, 1);  // Folder Mode: a first run shows the user's pictures
    EXPECT_EQ(s.Blocks, 10);
    EXPECT_EQ(s.DissolveType, "Normal");
    EXPECT_EQ(s.DissolveDelay, 0);
    EXPECT_EQ(s.MouseSensitivity, 100);
    EXPECT_EQ(s.IgnoreMouse, 0);
    EXPECT_EQ(s.KeepProportions, 1);
    EXPECT_EQ(s.ShowKeys, 1);
    EXPECT_EQ(s.IncludeSubfolders, 1);
    EXPECT_EQ(s.Backdrop, 0);
    EXPECT_EQ(s.Caption, 0);
    EXPECT_EQ(s.Screens, 1);
    // Loading writes nothing.
    EXPECT_FALSE(QFile::exists(SettingsStore::StoreFile(QStringLiteral("Glimmerhaven"))));
}

// One stored text and the value its field must hold after loading. Stored is text because the
// point is how text becomes a number.
struct NumberCase {
    const char* Key;
    const char* Stored;
    qint16 Expected;
};

// A text that is no number counts as 0 and is then held to the field's range, so "junk" gives
// MouseSensitivity 10 but FullScreen 0. Large values must stop at the limit and not wrap: 99999
// cut to sixteen bits would be -31073 and end at 1, where 120 is expected. AllImages, IgnoreMouse
// and ImagePositionRandom show no range but that of sixteen bits, so 7 stays 7 and 40000 becomes
// 32767.
TEST_F(SettingsTest, NumbersAreReadLenientlyRoundedAndClamped) {
    const NumberCase cases[] = {
        {"ImageInterval", "0", 1},        {"ImageInterval", "121", 120},  {"ImageInterval", "500", 120},
        {"ImageInterval", "7.5", 8},      {"ImageInterval", "6.5", 6},    {"ImageInterval", " 12abc", 12},
        {"ImageInterval", "abc", 1},      {"ImageInterval", "99999", 120}, {"ImageInterval", "-99999", 1},
        {"ImageInterval", "1e30", 120},   {"Blocks", "5", 10},            {"Blocks", "60", 50},
        {"Blocks", "25", 25},             {"DissolveDelay", "-3", 0},     {"DissolveDelay", "201", 200},
        {"MouseSensitivity", "1000", 500}, {"MouseSensitivity", "junk", 10}, {"MouseSensitivity", "70000", 500},
        {"FullScreen", "junk", 0},        {"FullScreen", "1", 1},         {"AllImages", "7", 7},
        {"IgnoreMouse", "40000", 32767},  {"ImagePositionRandom", "-40000", -32768},
        {"KeepProportions", "0", 0},      {"KeepProportions", "1", 1},    {"KeepProportions", "5", 1},
        {"KeepProportions", "-3", 0},     {"KeepProportions", "junk", 0},
        {"ShowKeys", "0", 0},             {"ShowKeys", "1", 1},           {"ShowKeys", "9", 1},
        {"ShowKeys", "-1", 0},            {"ShowKeys", "junk", 0},
        {"IncludeSubfolders", "0", 0},    {"IncludeSubfolders", "1", 1},  {"IncludeSubfolders", "5", 1},
        {"IncludeSubfolders", "-3", 0},   {"IncludeSubfolders", "junk", 0},
        {"Backdrop", "1", 1},             {"Backdrop", "2", 1},           {"Backdrop", "-1", 0},
        {"Caption", "2", 2},              {"Caption", "9", 2},            {"Caption", "-1", 0},
        {"Screens", "0", 0},              {"Screens", "2", 2},            {"Screens", "7", 2},
        {"Screens", "junk", 0},
        // Outside its range the order reads as it always did: in order.
        {"ImageOrderRandom", "1", 1},     {"ImageOrderRandom", "2", 2},   {"ImageOrderRandom", "3", 0},
        {"ImageOrderRandom", "-1", 0},
    };
    // The cases share one store, and keys planted earlier stay in it: ImageInterval still holds
    // "1e30" when Blocks is tried. That is why only the field of the current key is compared.
    for (const auto& c : cases) {
        Store(c.Key, QString::fromLatin1(c.Stored));
        const auto s = Loaded();
        const QString key = QLatin1String(c.Key);
        // Picks the field by its key. The last branch takes whatever key is not named above it, so
        // a new key in the table needs its own branch here, or its case is compared with
        // ImagePositionRandom.
        const qint16 got = key == "ImageInterval"      ? s.ImageInterval
                           : key == "Blocks"           ? s.Blocks
                           : key == "DissolveDelay"    ? s.DissolveDelay
                           : key == "MouseSensitivity" ? s.MouseSensitivity
                           : key == "FullScreen"       ? s.FullScreen
                           : key == "AllImages"        ? s.AllImages
                           : key == "IgnoreMouse"      ? s.IgnoreMouse
                           : key == "KeepProportions"  ? s.KeepProportions
                           : key == "ShowKeys"         ? s.ShowKeys
                           : key == "IncludeSubfolders" ? s.IncludeSubfolders
                           : key == "Backdrop"         ? s.Backdrop
                           : key == "Caption"          ? s.Caption
                           : key == "Screens"          ? s.Screens
                           : key == "ImageOrderRandom" ? s.ImageOrderRandom
                                                       : s.ImagePositionRandom;
        EXPECT_EQ(got, c.Expected) << c.Key << "=" << c.Stored;
    }
}

// KeepProportions, ShowKeys and IncludeSubfolders are set to 0 because they default to 1: a key
// lost on the way would read back as 1 and fail. The numbers lie inside their ranges, so that
// clamping on load does not change them.
TEST_F(SettingsTest, SaveWritesEveryKeyAsTextAndLoadReadsThemBack) {
    Brindlewick::SettingsState s;
    // The comma matters: in an INI file QSettings takes an unquoted comma as a list separator, so
    // the path comes back as one text only if it was written quoted.
    s.ImagePath = QStringLiteral("/home/ann/Pictures, 2020/");
    s.ImageInterval = 42;
    s.ImageListFile = QStringLiteral("trip.txt");
    s.FullScreen = 1;
    s.ImagePositionRandom = 1;
    s.ImageOrderRandom = 1;
    s.AllImages = 1;
    s.Blocks = 33;
    s.DissolveType = QStringLiteral("Top/Bottom To Center");
    s.DissolveDelay = 150;
    s.MouseSensitivity = 250;
    s.IgnoreMouse = 1;
    s.KeepProportions = 0;
    s.ShowKeys = 0;
    s.IncludeSubfolders = 0;
    s.Backdrop = 1;
    s.Caption = 2;
    s.Screens = 2;
    SaveSettings(s);

    QSettings store(SettingsStore::StoreFile(QStringLiteral("Glimmerhaven")), QSettings::IniFormat);
    store.beginGroup(QStringLiteral("Settings"));
    // One key for each of the fields set above. A new setting raises this count and needs its own
    // lines above and below.
    EXPECT_EQ(store.childKeys().size(), 18);
    EXPECT_EQ(store.value("ShowKeys").toString(), "0");
    EXPECT_EQ(store.value("KeepProportions").toString(), "0");
    EXPECT_EQ(store.value("IncludeSubfolders").toString(), "0");
    EXPECT_EQ(store.value("Blocks").toString(), "33");
    EXPECT_EQ(store.value("IgnoreMouse").toString(), "1");

    const auto back = Loaded();
    EXPECT_EQ(back.ImagePath, s.ImagePath);
    EXPECT_EQ(back.ImageInterval, 42);
    EXPECT_EQ(back.ImageListFile, "trip.txt");
    EXPECT_EQ(back.FullScreen, 1);
    EXPECT_EQ(back.ImagePositionRandom, 1);
    EXPECT_EQ(back.ImageOrderRandom, 1);
    EXPECT_EQ(back.AllImages, 1);
    EXPECT_EQ(back.Blocks, 33);
    EXPECT_EQ(back.DissolveType, "Top/Bottom To Center");
    EXPECT_EQ(back.DissolveDelay, 150);
    EXPECT_EQ(back.MouseSensitivity, 250);
    EXPECT_EQ(back.IgnoreMouse, 1);
    EXPECT_EQ(back.KeepProportions, 0);
    EXPECT_EQ(back.ShowKeys, 0);
    EXPECT_EQ(back.IncludeSubfolders, 0);
    EXPECT_EQ(back.Backdrop, 1);
    EXPECT_EQ(back.Caption, 2);
    EXPECT_EQ(back.Screens, 2);
}

// The default is worked out at each load and not remembered: the same process first gets the home
// folder and, once Pictures exists, that folder. Both carry a closing slash.
TEST_F(SettingsTest, DefaultFolderIsTheUsersPicturesOrTheHomeFolder) {
    // The environment belongs to the whole process, so HOME is put back at the end. The checks
    // between are EXPECT and not ASSERT, which would leave the test before that line.
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = TempPath("home");
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    // No Pictures folder: the home folder itself.
    EXPECT_EQ(Loaded().ImagePath, home + "/");
    QDir().mkpath(home + "/Pictures");
    EXPECT_EQ(Loaded().ImagePath, home + "/Pictures/");
    // A stored folder still wins.
    Store("ImagePath", "/srv/pics/");
    EXPECT_EQ(Loaded().ImagePath, "/srv/pics/");
    qputenv("HOME", savedHome);
}

// Here nothing is quoted. QSettings reads "a, b.txt" as a list of two, yet the name must come back
// as one text with its comma and blank; the blank before 12abc must not turn the number into 0.
TEST_F(SettingsTest, HandEditedFileIsRead) {
    WriteFile(SettingsStore::StoreFile(QStringLiteral("Glimmerhaven")),
              "[Settings]\nImagePath=/srv/pics/\nImageInterval= 12abc\nDissolveType=Top To Bottom\n"
              "ImageListFile=a, b.txt\n");
    const auto s = Loaded();
    EXPECT_EQ(s.ImagePath, "/srv/pics/");
    EXPECT_EQ(s.ImageInterval, 12);
    EXPECT_EQ(s.DissolveType, "Top To Bottom");
    EXPECT_EQ(s.ImageListFile, "a, b.txt");
}

// DissolveNameCount is the highest index and not the number of names: 15 entries run from 0 to 14.
// A loop over the table has to include that index, or it misses "Slide Left To Center".
TEST(DissolveNames, FifteenNamesAndTheHighestIndex) {
    Brindlewick::DissolveTable table;
    FillDissolveNames(table);
    EXPECT_EQ(table.DissolveNames.size(), 15u);
    EXPECT_EQ(table.DissolveNameCount, 14);
    EXPECT_EQ(table.DissolveNames[0], "Random");
    EXPECT_EQ(table.DissolveNames[1], "Normal");
    EXPECT_EQ(table.DissolveNames[5], "Top/Bottom To Center");
    EXPECT_EQ(table.DissolveNames[10], "Random Vertical");
    EXPECT_EQ(table.DissolveNames[14], "Slide Left To Center");
    for (const QString& name : table.DissolveNames) EXPECT_FALSE(name.isEmpty());
}

}  // namespace
