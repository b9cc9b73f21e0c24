#pragma once

#include <QObject>
#include <QtGlobal>

#include <functional>
#include <optional>

class QKeyEvent;
class QTimer;
class QWidget;

// The keys that move through a running show instead of ending it: Right or Page Down shows the
// next slide at once, Left or Page Up the one before, Pause (and P, where no password is asked: a
// printable key is then the password's first character) holds the slide on the screen until
// pressed again, with a small mark in the top right corner. Every other key ends the show as
// before. Off (the ShowKeys setting 0, or a show in a daemon's window, whose daemon expects any
// key to end it) every key ends the show.
class ShowKeys : public QObject {
    Q_OBJECT
public:
    enum class Action { Ends, Next, Previous, Pause };

    // What key does; passwordAsked: the show asks for the password when it ends.
    static Action For(const QKeyEvent& key, bool passwordAsked);

    struct Parts {
        QWidget& Window;  // the show window, which the mark sits in
        QTimer& Timer1;   // the slide timer, stopped while the slide is held
        const qint16& Busy;
        const qint16& Exiting;
        // Shows the next or previous slide now; only called while no slide is being prepared.
        std::function<void(Action)> Step;
    };
    explicit ShowKeys(Parts parts);

    bool On = true;

    // A key pressed in the show: true when it moved through the show or held it, false when it
    // asks to end the show.
    bool Take(const QKeyEvent& key, bool passwordAsked);

    // The slide on the screen stays until Pause is pressed again.
    bool Held() const { return Holding; }

    // After every slide: a step asked for while it was being prepared runs now, and a held show
    // stays held (the transition starts the slide timer again when it ends).
    void SlideDone();

    QWidget* Mark() const { return HoldMark; }

private:
    void Run();
    void Hold(bool hold);

    Parts Show;
    std::optional<Action> Pending;
    bool Holding = false;
    bool RestartAfterSlide = false;
    QWidget* HoldMark = nullptr;
};
