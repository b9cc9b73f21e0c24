#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class QProcess;

// A look at the show from the settings dialog: the program's own show ("/S") in a process of its
// own, reading a settings store of its own, so that settings not yet saved can be seen. The store
// is a private folder that goes when this object does; the user's store is never touched, and the
// show asks no password (its switch lives in the user's desktop settings, not in this store).
class ShowPreview {
public:
    // failure: "" when the show ran and has ended, else why it could not be started.
    using Ended = std::function<void(const QString& failure)>;

    ShowPreview();
    ~ShowPreview();
    ShowPreview(const ShowPreview&) = delete;
    ShowPreview& operator=(const ShowPreview&) = delete;

    // The configuration folder of the show: its settings are to be written to the store there
    // (SettingsStore::StoreFileIn) before Start.
    QString ConfigFolder() const { return Folder.path(); }

    // Starts the show full screen and returns at once; ended is called from the event loop once,
    // when the show has ended or could not be started. A preview that goes before its show has
    // ended ends the show and calls nothing.
    void Start(Ended ended);

    // What is started: the running file with "/S" (a show file previews its own pictures); a test
    // puts another program here.
    QString Program;
    QStringList Arguments{QStringLiteral("/S")};

private:
    QTemporaryDir Folder;
    std::unique_ptr<QProcess> Show;
};
