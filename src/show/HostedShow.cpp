#include "show/HostedShow.h"

#include "core/PlatformError.h"
#include "platform/ForeignWindow.h"

#include <QWidget>

namespace {
constexpr int LookMilliseconds = 500;  // how often the host is looked at
}

HostedShow::Access HostedShow::Of(quint32 id) {
    return Access{[id] { return ForeignWindow::Exists(id); }, [id] { return ForeignWindow::ClientSize(id); },
                  [id](QWidget& show) { return ForeignWindow::EmbedInto(show, id, QPoint(0, 0)); }};
}

HostedShow::HostedShow(QWidget& show, Access host, std::function<void()> gone)
    : Show(show), Host(std::move(host)), Gone(std::move(gone)) {
    HostTimer.setInterval(LookMilliseconds);
    connect(&HostTimer, &QTimer::timeout, this, &HostedShow::Check);
}

void HostedShow::Follow() {
    // The host's size now and whenever it changes; the next slide is laid out for it.
    Show.resize(Host.ClientSize().expandedTo(QSize(1, 1)));
    if (!Host.Embed(Show)) throw PlatformError(QStringLiteral("The window to show in is not there"));
    HostTimer.start();
}

void HostedShow::Check() {
    if (!Host.Exists()) {
        Gone();
        return;
    }
    const QSize host = Host.ClientSize();
    if (host != Show.size() && !host.isEmpty()) Show.resize(host);
}
