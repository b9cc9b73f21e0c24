#pragma once

#include "core/PlatformError.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

// The files service: byte blocks at 1-based positions, length, existence, wildcard listing
// and deletion. Every failure throws PlatformError with a description a user understands.
namespace Files {

// True when path names an ordinary file (not a folder, not a device).
bool FileExists(const QString& path);

// Length in bytes of an ordinary file; throws when it cannot be opened.
qint64 FileLength(const QString& path);

// Names (without folder) of the ordinary, non-hidden files in folder whose names match pattern
// ("*" and "?" wildcards), letters compared without regard to case, in name order (letter case ignored), so a folder
// lists the same way on every run.
// A folder that does not exist or cannot be read throws.
QStringList ListFiles(const QString& folder, const QString& pattern);

// The ordinary files of folder that each pattern matches, one list per pattern in the order given,
// each as ListFiles would give it; the folder is read once.
QList<QStringList> ListFiles(const QString& folder, const QStringList& patterns);

// How many ordinary, non-hidden files of folder match one of patterns but have a name that is not
// valid text in the locale's encoding (not UTF-8): such a name cannot be held as a string, so no
// listing above can give it. 0 when the folder cannot be read.
int CountUnlistableNames(const QString& folder, const QStringList& patterns);

// The whole content of a file; throws when it cannot be opened or read.
QByteArray ReadWholeFile(const QString& path);

// Writes data as the new content of path, through a SavedFile: the file is replaced only once all
// of data is on the disk, so a failure at any point leaves the old file as it was.
void ReplaceFile(const QString& path, const QByteArray& data);

// The one way every writer saves a file (a template, the settings, a show file): the bytes go to a
// temporary file in the same folder (without a name until the end, where the file system allows,
// so that a process killed meanwhile leaves nothing), each write checked, then flushed to the disk, and only then
// put in the file's place by a rename, the folder's entry flushed too. Until Commit the old file
// is untouched; a failure, or a SavedFile destroyed before Commit, removes the temporary file.
// Every failure throws PlatformError naming the file the user chose, with the system's reason
// ("Cannot write /home/ann/show.txt: No space left on device"). A symbolic link is saved through:
// the file it leads to is replaced and the link stays. The new file keeps the old one's
// permissions, or gets the usual ones of a new file.
class SaveFailure : public PlatformError {
public:
    SaveFailure(QString description, QString reason) : PlatformError(std::move(description)), Reason(std::move(reason)) {}
    QString Reason;  // the system's words alone ("No space left on device")
};

class SavedFile {
public:
    explicit SavedFile(const QString& path);
    SavedFile(const SavedFile&) = delete;
    SavedFile& operator=(const SavedFile&) = delete;
    ~SavedFile();

    // The file being written, for copies by the kernel (FileCopy); its position is the end.
    QFile& Device() { return Temporary; }
    // The file the user chose.
    const QString& Path() const { return Chosen; }
    qint64 Written() const;

    void Write(const char* data, qint64 length);
    void Write(const QByteArray& data) { Write(data.constData(), data.size()); }
    // On the disk, in its place.
    void Commit();

private:
    [[noreturn]] void Fail(const QString& action, int error) const;
    void Discard();
    QByteArray NewTemporaryName() const;
    QString Chosen;
    QByteArray Target, TemporaryName;
    int Descriptor = -1;
    bool Unnamed = false;  // no name yet (O_TMPFILE): nothing to remove when it is given up
    QFile Temporary;
};

// Opens path to read it, never waiting: a FIFO with no writer, a device, or a file another
// program holds a lease on would otherwise keep open() waiting (for ever, or the 45 s a lease
// takes to break). Only an ordinary file (a link to one is followed) is opened; anything else
// throws "Not an ordinary file: " and the path, a leased one "… is in use by another program".
// Returns the descriptor, which the caller closes.
int OpenToRead(const QString& path);

// True when both paths lead to one file (the same device and inode, whatever links lead there);
// false when either is not there.
bool SameFile(const QString& first, const QString& second);

// True when path itself is a symbolic link, whether or not it leads anywhere.
bool IsSymbolicLink(const QString& path);

// Why path cannot be created or replaced, in the system's words ("Read-only file system"); ""
// when it can. Nothing is changed on disk.
QString ReplaceFailure(const QString& path);

// Deletes an ordinary file; throws when it does not exist or cannot be removed.
void DeleteFile(const QString& path);

// An open file for reading and writing byte blocks at 1-based positions, closed when destroyed.
class BlockFile {
public:
    enum class Mode { Read, Write, ReadWrite };

    BlockFile(const QString& path, Mode mode);
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    qint64 Length() const;

    // Up to count bytes from position (1-based); fewer at the end of the file, none past it.
    QByteArray Read(qint64 position, qint64 count);

    // Writes data at position (1-based), extending the file as needed.
    void Write(qint64 position, const QByteArray& data);

    // Writes data at the end of the file.
    void Append(const QByteArray& data);

    // Copies count bytes of source from position (1-based) to the end of this file, inside the
    // kernel where it can; fewer where source ends.
    void AppendRange(BlockFile& source, qint64 position, qint64 count);

    void Close();

private:
    [[noreturn]] void Fail(const QString& action) const;
    QFile File;
    QString Name;
};

}  // namespace Files
