#pragma once

#include <QString>
#include <QTemporaryDir>

// A look at the show from the settings dialog: the program's own show ("/S") in a process of its
// own, reading a settings store of its own, so that settings not yet saved can be seen. The store
// is a private folder that goes when this object does; the user's store is never touched, and the
// show asks no password (its switch lives in the user's desktop settings, not in this store).
class ShowPreview {
public:
    ShowPreview();

    // The configuration folder of the show: its settings are to be written to the store there
    // (SettingsStore::StoreFileIn) before Run.
    QString ConfigFolder() const { return Folder.path(); }

    // Runs the show full screen and waits, the event loop running, until it ends; returns its
    // exit status. A program that cannot be started throws PlatformError.
    int Run();

private:
    QTemporaryDir Folder;
};
