#include "show/HostedShow.h"

#include "core/PlatformError.h"
#include "platform/ForeignWindow.h"
#include "platform/FrameChange.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {
constexpr int LookMilliseconds = 500;  // how often the host is looked at
constexpr int FrameMilliseconds = 40;  // the canvas follows the show at up to 25 frames a second
constexpr int FramesBetweenDraws = 25;  // a show where nothing seemed to happen is drawn once a second
}  // namespace

HostedShow::Access HostedShow::Of(quint32 id) {
    return Access{[id] { return ForeignWindow::Exists(id); }, [id] { return ForeignWindow::ClientSize(id); },
                  [id](QSize size) { return HostCanvas::Into(id, size); },
                  [id](QWidget& show) { return ForeignWindow::EmbedInto(show, id, QPoint(0, 0)); }};
}

HostedShow::HostedShow(QWidget& show, Access host, std::function<void()> gone)
    : Show(show), Host(std::move(host)), Gone(std::move(gone)) {
    HostTimer.setInterval(LookMilliseconds);
    connect(&HostTimer, &QTimer::timeout, this, &HostedShow::Check);
    FrameTimer.setInterval(FrameMilliseconds);
    connect(&FrameTimer, &QTimer::timeout, this, &HostedShow::Frame);
}

HostedShow::~HostedShow() { Stop(); }

void HostedShow::Follow() {
    // The host's size now and whenever it changes; the next slide is laid out for it.
    const QSize size = Host.ClientSize().expandedTo(QSize(1, 1));
    Show.resize(size);
    if (Host.Canvas) Canvas = Host.Canvas(size);
    if (Canvas) {
        // The show window stays hidden: it is laid out and drawn like a shown one, into the canvas.
        if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
        Changed = true;
        FrameTimer.start();
    } else if (!Host.Embed || !Host.Embed(Show)) {
        throw PlatformError(QStringLiteral("The window to show in is not there"));
    }
    HostTimer.start();
}

void HostedShow::Check() {
    if (!Host.Exists()) {
        Gone();
        return;
    }
    const QSize host = Host.ClientSize();
    if (host == Show.size() || host.isEmpty()) return;
    Show.resize(host);
    if (Canvas) {
        Canvas->Resize(host);
        Changed = true;
    }
}

void HostedShow::Stop() {
    HostTimer.stop();
    FrameTimer.stop();
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool HostedShow::eventFilter(QObject* watched, QEvent*) {
    // Whatever changes the show does so in answer to an event (its timers, a picture loaded, a
    // sound ended): a hidden window asks for no repaint, so any event but the canvas's own marks
    // the show to be drawn again at the next frame.
    if (!Drawing && watched != &FrameTimer && watched != &HostTimer && watched != this) Changed = true;
    return false;
}

void HostedShow::Frame() {
    if (!Canvas) return;
    if (!Changed && ++FramesUndrawn < FramesBetweenDraws) return;
    Draw();
}

void HostedShow::Draw() {
    Changed = false;
    FramesUndrawn = 0;
    const QSize size = Show.size();
    if (Next.size() != size) Next = QImage(size, QImage::Format_RGB32);
    Drawing = true;
    Next.fill(Qt::black);
    {
        QPainter painter(&Next);
        Show.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    Drawing = false;
    // A slide standing still costs the server nothing, a transition's step only its part.
    const QImage& shown = Canvas->Shown();
    const QRect changed = shown.size() != size ? Next.rect() : ChangedPart(Next, shown);
    if (!changed.isEmpty()) Canvas->Put(Next, changed);
}

QRect HostedShow::ChangedPart(const QImage& now, const QImage& before) { return ChangedRect(now, before); }
