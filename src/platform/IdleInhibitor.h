#pragma once

#include <QObject>

#include <memory>

class QWindow;

// Keeps a Wayland compositor from blanking the screen or starting its own locker while the show's
// window is on screen (the idle-inhibit protocol). Lives as long as its window: make it the
// window's child. Where the compositor does not offer the protocol it does nothing.
class IdleInhibitor : public QObject {
    Q_OBJECT
public:
    explicit IdleInhibitor(QWindow& window, QObject* parent);
    ~IdleInhibitor() override;

    // True once the compositor has been asked to inhibit.
    bool Active() const;

private:
    struct State;
    std::unique_ptr<State> Wayland;
};
