#pragma once

#include "platform/MediaPlayer.h"

#include <QStringList>

// A media player for the show's tests: it records what it is asked and plays for as long as the
// test says.
class FakeMediaPlayer : public MediaPlayerControl {
public:
    void SetFileName(const QString& path) override {
        Name = path;
        Calls << QStringLiteral("file ") + path;
        State = path.isEmpty() ? Closed : (AutoStart ? Playing : Stopped);
    }
    QString FileName() const override { return Name; }
    void Play() override {
        Calls << QStringLiteral("play");
        if (!Name.isEmpty()) State = Playing;
    }
    void Stop() override {
        Calls << QStringLiteral("stop");
        State = Stopped;
    }
    int PlayState() const override { return State; }

    QString Name;
    int State = Closed;
    QStringList Calls;
};
