#pragma once

#include <QObject>
#include <QSize>
#include <QTimer>

#include <functional>

class QWidget;

// A show inside another program's window (a screen-saver daemon's, or a preview's host): the show
// window is put into it, follows its size, and ends when it goes away.
class HostedShow : public QObject {
    Q_OBJECT
public:
    // How the host window is reached; tests put in their own.
    struct Access {
        std::function<bool()> Exists;
        std::function<QSize()> ClientSize;
        std::function<bool(QWidget&)> Embed;  // false when the window cannot be shown in
    };
    static Access Of(quint32 id);

    HostedShow(QWidget& show, Access host, std::function<void()> gone);

    // Sizes the show to the host and puts it in; throws PlatformError when it cannot be shown in.
    // From then on the host is looked at twice a second.
    void Follow();
    // One look at the host: the show follows a new size, or ends when the host is gone.
    void Check();
    void Stop() { HostTimer.stop(); }

    QTimer HostTimer;

private:
    QWidget& Show;
    Access Host;
    std::function<void()> Gone;
};
