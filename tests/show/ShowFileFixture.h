#pragma once

#include "TestSupport.h"
#include "showfile/ShowReader.h"
#include "showfile/ShowWriter.h"

#include <QFileInfo>

// A self-contained show written for a test: items of pictures and sounds (either may be ""),
// read back into the tables the show works from.
class ShowFileFixture : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        UsePrivateRuntimeFolder();
    }
    QString Bytes(const QString& name, const QByteArray& bytes) {
        const QString path = TempPath(name);
        WriteFile(path, bytes);
        return path;
    }
    // Writes the show and reads its tables back, as a running show file does at load.
    QString WriteShow(const QList<std::pair<QString, QString>>& items, qint16 soundMode) {
        TemplateItems list;
        for (const auto& [image, sound] : items) {
            TemplateItem item;
            item.ImagePath = image;
            item.ImageName = image.isEmpty() ? QString() : QFileInfo(image).fileName();
            item.SoundPath = sound;
            item.SoundName = sound.isEmpty() ? QString() : QFileInfo(sound).fileName();
            list << item;
        }
        const QString show = TempPath(QStringLiteral("show.scr"));
        Brindlewick::PositionTables written;
        WriteSCR(Bytes(QStringLiteral("program"), QByteArray(700, 'X')), list, soundMode, show, written);
        EXPECT_TRUE(ReadSCR(show, Slides, Positions));
        return show;
    }
    // What was copied out of the show: the item's bytes, padded to the show's whole blocks.
    static QByteArray Unpadded(QByteArray bytes) {
        while (bytes.endsWith('\0')) bytes.chop(1);
        return bytes;
    }
    Brindlewick::SlideTable Slides;
    Brindlewick::PositionTables Positions;
};
