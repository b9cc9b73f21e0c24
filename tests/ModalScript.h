#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

class QMessageBox;

// Answers the modal windows a test opens, in order: each step gets the next modal window that
// appears and acts on it (clicks its controls, closes it). A step runs from the event loop of that
// window, so it may itself open further windows. Whatever steps are left when the script ends
// count as a failure of the test.
class ModalScript : public QObject {
public:
    using Step = std::function<void(QWidget*)>;

    ModalScript();
    ~ModalScript() override;

    ModalScript& Then(Step step);
    // The next window must be a message box: its text is recorded and button pressed.
    ModalScript& AnswerMessage(int standardButton, QString* text = nullptr);
    // The next window must be a file dialog: path typed as the file's name and accepted.
    ModalScript& SaveAs(const QString& path);
    // The next window must be a file dialog, which is cancelled.
    ModalScript& CancelFileDialog();

    int Pending() const { return int(Steps.size() - Next); }
    // How many modal windows appeared in all.
    int Seen = 0;

private:
    void Poll();

    std::vector<Step> Steps;
    size_t Next = 0;
    QTimer Timer;
    // The windows whose step is still running: one that comes back to the top while its own step
    // goes on (after a window that step opened has closed) is no new appearance. Once its step
    // has returned, a window still open on top is a new appearance (a file dialog after its
    // question about replacing a file was answered No).
    QList<QPointer<QWidget>> Running;
};

class QUrl;

// Takes the addresses the program asks the desktop to open, in place of a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList& schemes);
    ~UrlRecorder() override;
    QStringList Opened;

public slots:
    void Open(const QUrl& url);

private:
    QStringList Schemes;
};
