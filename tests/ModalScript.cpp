/*
 * A 5 ms timer looks for the active modal window and hands each new appearance to the next queued
 * step. The timer keeps firing inside a modal window's own event loop, so steps must be queued
 * before the call that opens the window blocks. A window with no step left fails the test and is
 * closed. UrlRecorder works apart from this: for its lifetime it is the desktop handler of the
 * given schemes and collects what they are asked to open.
 */
#include "ModalScript.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

ModalScript::ModalScript() {
    Timer.setInterval(5);
    connect(&Timer, &QTimer::timeout, this, &ModalScript::Poll);
    Timer.start();
}

ModalScript::~ModalScript() {
    // Pending counts steps never handed a window; a step that has started is no longer included.
    EXPECT_EQ(Pending(), 0) << "modal windows the test expected did not appear";
}

ModalScript& ModalScript::Then(Step step) {
    Steps.push_back(std::move(step));
    return *this;
}

ModalScript& ModalScript::AnswerMessage(int standardButton, QString* text) {
    return Then([standardButton, text](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << window->metaObject()->className() << " "
                          << window->windowTitle().toStdString();
            // Closing the window ends its event loop; left open, it would keep the test blocked.
            window->close();
            return;
        }
        if (text) *text = box->text();
        QAbstractButton* button = box->button(QMessageBox::StandardButton(standardButton));
        if (!button) {
            ADD_FAILURE() << "the message box has no such button: " << box->text().toStdString();
            box->reject();
            return;
        }
        button->click();
    });
}

ModalScript& ModalScript::SaveAs(const QString& path) {
    return Then([path](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) {
            ADD_FAILURE() << "expected a file dialog, got " << window->metaObject()->className();
            window->close();
            return;
        }
        // Typed into the name field, as a user does: the dialog takes a full path there.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name)
            name->setText(path);
        else
            dialog->selectFile(path);
        // QFileDialog declares accept as protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(dialog)->accept();
    });
}

ModalScript& ModalScript::CancelFileDialog() {
    return Then([](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        if (!dialog) ADD_FAILURE() << "expected a file dialog, got " << window->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(window)) d->reject();
    });
}

void ModalScript::Poll() {
    QWidget* window = QApplication::activeModalWidget();
    // A QPointer turns null once its window is destroyed, and such entries are dropped here.
    Running.removeAll(nullptr);
    if (!window || !window->isVisible() || Running.contains(window)) return;
    ++Seen;
    if (Next >= Steps.size()) {
        ADD_FAILURE() << "an unexpected modal window appeared: " << window->metaObject()->className() << " \""
                      << window->windowTitle().toStdString() << "\"";
        window->close();
        return;
    }
    // Next moves on before the step runs, so windows opened by this step go to the steps after it.
    Step step = Steps[Next++];
    QPointer<QWidget> target = window;
    Running.append(target);
    // From the event loop, not from inside this timer: the step may open windows of its own.
    QTimer::singleShot(0, this, [this, step, target] {
        if (target) step(target);
        Running.removeAll(target);
    });
}

#include <QDesktopServices>
#include <QUrl>

UrlRecorder::UrlRecorder(const QStringList& schemes) : Schemes(schemes) {
    // Qt finds the method by its name at run time, so Open must stay a slot with that spelling.
    for (const QString& scheme : Schemes) QDesktopServices::setUrlHandler(scheme, this, "Open");
}

UrlRecorder::~UrlRecorder() {
    for (const QString& scheme : Schemes) QDesktopServices::unsetUrlHandler(scheme);
}

void UrlRecorder::Open(const QUrl& url) { Opened << url.toString(); }
