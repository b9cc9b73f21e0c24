#include "platform/ScreenCover.h"

#include "core/Brindlewick.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

ScreenCover::ScreenCover(QWidget& show, std::unique_ptr<ScreenLock> lock)
    : Show(show), Lock(lock ? std::move(lock) : std::make_unique<ScreenLock>()) {}

ScreenCover::~ScreenCover() {
    // The black windows are this cover's own; the show's windows for other screens are the show's.
    for (QWidget* black : std::as_const(Black))
        if (black && !black->parentWidget()) delete black;
}

bool ScreenCover::TakeInput() { return Lock->TakeInput(Patience); }

void ScreenCover::CoverScreens() {
    FollowScreens();
    Lock->HoldInputOn(Show);
    if (Following) return;
    Following = true;
    connect(qGuiApp, &QGuiApplication::screenAdded, this, &ScreenCover::FollowScreens);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenCover::FollowScreens);
    // A screen that goes is still listed while it is announced.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this,
            [this] { QTimer::singleShot(0, this, &ScreenCover::FollowScreens); });
}

void ScreenCover::FollowScreens() {
    QScreen* primary = QGuiApplication::primaryScreen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    QRect shown = primary ? primary->geometry() : QRect(0, 0, 640, 480);
    if (Across)
        for (QScreen* screen : screens) shown |= screen->geometry();
    Lock->Cover(Show, shown);
    for (QScreen* screen : screens) {
        connect(screen, &QScreen::geometryChanged, this, &ScreenCover::FollowScreens, Qt::UniqueConnection);
        if (screen == primary || Across || !Lock->PlacesWindows()) continue;
        QWidget*& black = Black[screen];
        if (!black) {
            // Another X screen of the display has a root window of its own, which no window of the
            // show's can reach: it is covered by a black window of its own, made on that screen.
            const bool besideTheShow = !primary || primary->virtualSiblings().contains(screen);
            black = NewScreenWindow && besideTheShow ? NewScreenWindow() : NewBlackout();
            if (!black->parentWidget()) black->setScreen(screen);
        }
        Lock->Cover(*black, screen->geometry());
    }
    // Screens that went, or became the primary one, lose their black window.
    for (auto it = Black.begin(); it != Black.end();) {
        if (it.key() != primary && screens.contains(it.key()) && !Across) {
            ++it;
            continue;
        }
        Lock->Uncover(*it.value());
        it.value()->hide();
        it.value()->deleteLater();
        it = Black.erase(it);
    }
}

QWidget* ScreenCover::NewBlackout() {
    // A window of its own rather than a window of the show's: one on another X screen than the
    // show's would otherwise make Qt give the show's parts windows of their own, and the prompt's
    // field would lose the keys.
    auto* black = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    QPalette palette = black->palette();
    palette.setColor(QPalette::Window, Qt::black);
    black->setPalette(palette);
    black->setAutoFillBackground(true);
    black->setCursor(Qt::BlankCursor);
    black->setMouseTracking(true);
    black->setWindowTitle(QLatin1String(Brindlewick::AppTitle));
    black->installEventFilter(this);
    return black;
}

bool ScreenCover::eventFilter(QObject* watched, QEvent* event) {
    if (watched->isWidgetType() && Black.key(static_cast<QWidget*>(watched))) {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key on another screen is a key on the show: the show's own keys work there too, and
            // once the password prompt is up its field has them.
            QWidget* focus = Show.focusWidget();
            QCoreApplication::sendEvent(focus && focus->isVisible() ? focus : &Show, event);
            return true;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (Input) Input();
            return true;
        case QEvent::MouseMove:
            if (Moved) Moved();
            return true;
        case QEvent::Close:
            // A close request is input too: the screen stays covered.
            event->ignore();
            if (Input) Input();
            return true;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
