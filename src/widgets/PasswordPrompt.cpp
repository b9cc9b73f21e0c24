#include "widgets/PasswordPrompt.h"

#include "platform/ScreenBackend.h"
#include "platform/PamAuthenticator.h"
#include "core/Brindlewick.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#include <string.h>
#include <sys/mman.h>

PasswordPrompt::PasswordPrompt(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QLatin1String(Brindlewick::AppTitle) + QStringLiteral(" Password"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: #202028; } QLabel { color: #f0f0f0; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("The screen saver is locked for %1.").arg(PamAuthenticator::CurrentUser()), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Password:"), this));
    Password = new QLineEdit(this);
    Password->setEchoMode(QLineEdit::Password);
    Password->setAttribute(Qt::WA_InputMethodEnabled, false);
    row->addWidget(Password);
    layout->addLayout(row);
    Message = new QLabel(this);
    layout->addWidget(Message);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Ok = new QPushButton(QStringLiteral("OK"), this);
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    connect(Ok, &QPushButton::clicked, this, &PasswordPrompt::Check);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (owner) {
        // Over a show the prompt is a part of the show's window, not a window of its own: it is
        // drawn above the pictures whatever manages the windows, and the keys the show holds go to
        // its field.
        setWindowFlags(Qt::Widget);
        setAttribute(Qt::WA_StyledBackground);
        setAutoFillBackground(true);
    }
    for (QWidget* part : findChildren<QWidget*>()) part->installEventFilter(this);
    Password->setFocus();
}

bool PasswordPrompt::Printable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

void PasswordPrompt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (isWindow()) {
        // A prompt of its own takes every key while it is up: a grab sends every key to the
        // grabbing widget alone.
        raise();
        activateWindow();
        if (ScreenBackend::WindowsGrabKeyboard()) Password->grabKeyboard();
    } else {
        adjustSize();
        const QWidget* show = parentWidget();
        move((show->width() - width()) / 2, (show->height() - height()) / 2);
        raise();
    }
    Password->setFocus();
}

void PasswordPrompt::StartWith(const QString& typed) {
    Password->insert(typed);
    KeepTyped = !typed.isEmpty();
}

void PasswordPrompt::done(int result) {
    QDialog::done(result);
    emit Answered(result == Accepted);
}

void PasswordPrompt::hideEvent(QHideEvent* event) {
    if (isWindow() && ScreenBackend::WindowsGrabKeyboard()) Password->releaseKeyboard();
    QDialog::hideEvent(event);
}

bool PasswordPrompt::eventFilter(QObject* watched, QEvent* event) {
    // While a password is checked, and until two seconds after a refused attempt, keys are dropped: none
    // of them may start another attempt or close the prompt.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        if (!Password->isEnabled()) return true;
        if (watched == Password && event->type() == QEvent::KeyPress && KeepTyped) {
            // A window that took the focus may have selected the text: the key would replace it.
            KeepTyped = false;
            Password->deselect();
            Password->end(false);
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordPrompt::Check() {
    if (!Ok->isEnabled()) return;
    // The password leaves the field at once, into memory that is kept off swap and wiped after use.
    auto* held = new std::string(Password->text().toStdString());
    if (!held->empty()) mlock(held->data(), held->size());
    Password->clear();
    Ok->setEnabled(false);
    Password->setEnabled(false);
    Message->setText(QStringLiteral("Checking…"));
    // The pause after a refusal counts from the attempt, so that PAM's own delay for a wrong
    // password (about two seconds in pam_unix) is part of it rather than added to it.
    QElapsedTimer attempt;
    attempt.start();
    // PAM may take seconds (a wrong password costs two): the prompt stays responsive meanwhile.
    auto* watcher = new QFutureWatcher<PamAuthenticator::Result>(this);
    connect(watcher, &QFutureWatcher<PamAuthenticator::Result>::finished, this, [this, watcher, attempt] {
        const PamAuthenticator::Result result = watcher->result();
        watcher->deleteLater();
        if (result.Accepted) {
            accept();
            return;
        }
        Message->setText(result.Reason);
        // No new attempt until two seconds after the refused one was made.
        QTimer::singleShot(std::max<qint64>(0, 2000 - attempt.elapsed()), this, [this] {
            Ok->setEnabled(true);
            Password->setEnabled(true);
            Password->setFocus();
        });
    });
    const QString user = PamAuthenticator::CurrentUser();
    watcher->setFuture(QtConcurrent::run([held, user] {
        const PamAuthenticator::Result result = PamAuthenticator::Authenticate(user, *held);
        if (!held->empty()) explicit_bzero(held->data(), held->size());
        delete held;
        return result;
    }));
}
