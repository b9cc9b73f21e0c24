// The settings are saved in one pass: every key in one save of the file, the rest of the file as
// it was, what the store's reader reads back the same text, and no lock file left.
#include "platform/SettingsStore.h"

#include "TestSupport.h"

#include <QDir>
#include <QSettings>

namespace {

class SettingsStoreTest : public IsolatedTest {
protected:
    QString File() const { return TempPath("store/Glimmerhaven.conf"); }
};

TEST_F(SettingsStoreTest, EveryValueReadsBackAsTheTextSaved) {
    const QStringList values = {"", "plain", "/home/ann/Pictures/", "a, b, c", "x=y", "semi;colon", "#hash",
                                "\"quoted\"", "back\\slash\\", "C:\\Pictures\\", " leading and trailing ",
                                "tab\there", "two\nlines\r\n", "@ByteArray(x)", "@@at", "Grüße, 写真", "\x01\x1f"};
    SettingsStore::KeyValues pairs;
    for (int i = 0; i < values.size(); ++i) pairs.append({QStringLiteral("Key%1").arg(i), values[i]});
    SettingsStore::SaveSettingsIn(File(), "Settings", pairs);
    QSettings store(File(), QSettings::IniFormat);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant read = store.value(QStringLiteral("Settings/Key%1").arg(i));
        EXPECT_EQ(read.typeId(), QMetaType::QString) << values[i].toStdString();
        EXPECT_EQ(read.toString(), values[i]);
    }
}

TEST_F(SettingsStoreTest, OtherSectionsKeysAndLinesStayAsTheyWere) {
    WriteFile(File(), "; a comment\n[General]\nOther=1\n\n[Settings]\nImagePath=/old/\nKept=yes\nImageInterval=5\\\n"
                      "continued\n\n[Later]\nImagePath=/not/ours/\n");
    SettingsStore::SaveSettingsIn(File(), "Settings", {{"ImagePath", "/new/"}, {"ImageInterval", "7"}, {"Added", "1"}});
    EXPECT_EQ(ReadFile(File()), "; a comment\n[General]\nOther=1\n\n[Settings]\nKept=yes\nImagePath=/new/\nImageInterval=7\n"
                                "Added=1\n\n[Later]\nImagePath=/not/ours/\n");
    // A store without the section gets it at its end; a new store is only the section.
    WriteFile(TempPath("b/Glimmerhaven.conf"), "[General]\nOther=1");
    SettingsStore::SaveSettingsIn(TempPath("b/Glimmerhaven.conf"), "Settings", {{"A", "1"}});
    EXPECT_EQ(ReadFile(TempPath("b/Glimmerhaven.conf")), "[General]\nOther=1\n\n[Settings]\nA=1\n");
    SettingsStore::SaveSettingsIn(TempPath("c/Glimmerhaven.conf"), "Settings", {{"A", "1"}});
    EXPECT_EQ(ReadFile(TempPath("c/Glimmerhaven.conf")), "[Settings]\nA=1\n");
}

// A save killed half-way once left "Glimmerhaven.conf.lock" behind, and each key rewrote the file.
TEST_F(SettingsStoreTest, ASaveLeavesOnlyTheStoreAndTheStoreReaderSeesIt) {
    SettingsStore::SaveSetting("Glimmerhaven", "Settings", "ImagePath", "/first/");
    EXPECT_EQ(SettingsStore::GetSetting("Glimmerhaven", "Settings", "ImagePath", ""), "/first/");
    SettingsStore::SaveSettingsIn(SettingsStore::StoreFile("Glimmerhaven"), "Settings", {{"ImagePath", "/second/"}, {"Blocks", "4"}});
    EXPECT_EQ(SettingsStore::GetSetting("Glimmerhaven", "Settings", "ImagePath", ""), "/second/");
    EXPECT_EQ(SettingsStore::GetSetting("Glimmerhaven", "Settings", "Blocks", ""), "4");
    EXPECT_EQ(QDir(ConfigFolder() + "/Glimmerhaven").entryList(QDir::Files | QDir::Hidden), QStringList{"Glimmerhaven.conf"});
}

}  // namespace
