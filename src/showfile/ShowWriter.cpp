#include "showfile/ShowWriter.h"

#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "core/PlatformError.h"
#include "showfile/ShowLayout.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <unistd.h>

namespace {

// The 1025-byte layout is written in large pieces, copied by the kernel; the designer's window
// is repainted between them.
constexpr qint64 CopyChunk = 8 << 20;

class Output {
public:
    explicit Output(const QString& target) : File(target) {}
    qint64 Position() const { return Written + 1; }
    void Write(const QByteArray& bytes) {
        File.Write(bytes);
        Written += bytes.size();
    }
    // Appends a file as it is; returns its length. A file that is not there adds nothing when it
    // need not exist (a sound is then stored empty). Only an ordinary file is read, never waiting
    // to open it (a FIFO, a device); its bytes are counted as they are copied, and a file that
    // gives more than it said (a file of /proc, one still growing) stops at the show's limit
    // and is named.
    qint64 Append(const QString& path, WriteProgress* progress, bool mustExist) {
        if (!mustExist && !QFileInfo::exists(path)) return 0;
        QFile source;
        const int descriptor = Files::OpenToRead(path);
        if (!source.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(descriptor);
            throw PlatformError(QStringLiteral("Cannot read %1: %2").arg(path, source.errorString()));
        }
        const qint64 expected = source.size();
        qint64 length = 0;
        for (;;) {
            // One byte past the limit tells a file that would not fit from one that just fits.
            const qint64 room = ShowLayout::MaxDirectoryPosition - Position() + 1;
            const qint64 asked = std::min(CopyChunk, room + 1);
            const qint64 copied = Files::CopyBytes(source, length, File.Device(), asked, true, path, File.Path());
            Written += copied;
            length += copied;
            if (Position() > ShowLayout::MaxDirectoryPosition)
                throw PlatformError(QStringLiteral("Cannot read %1: it gives more than a show file can hold "
                                                   "(%2 bytes read, the file says %3); a show file must stay under 100 MB")
                                        .arg(path)
                                        .arg(length)
                                        .arg(expected));
            if (progress) {
                progress->Yield();
                // Not committed, the half-written file goes with this object.
                if (progress->Cancelled()) throw WriteCancelled(QStringLiteral("The show file was not written."));
            }
            if (copied < asked) break;
        }
        if (length != expected)
            throw PlatformError(QStringLiteral("Cannot read %1: it changed while it was copied (%2 bytes read, the file says %3)")
                                    .arg(path)
                                    .arg(length)
                                    .arg(expected));
        return length;
    }
    // Appends a picture or sound in whole blocks, the last one filled with zeros; returns its start.
    qint64 AppendBlocks(const QString& path, WriteProgress* progress, bool mustExist) {
        const qint64 start = Position();
        const qint64 length = Append(path, progress, mustExist);
        Write(QByteArray(ShowLayout::BlockedLength(length) - length, '\0'));
        return start;
    }
    void Commit() { File.Commit(); }

private:
    Files::SavedFile File;
    qint64 Written = 0;
};

// The directory's position must fit the trailer's eight digits: the program, the pictures and the
// sounds in their blocks together stay below 100 000 000 bytes.
void CheckShowSize(const QString& executable, const TemplateItems& items) {
    qint64 total = QFileInfo(executable).size();
    for (const TemplateItem& item : items) {
        if (!item.ImageName.isEmpty()) total += ShowLayout::BlockedLength(QFileInfo(item.ImagePath).size());
        if (!item.SoundName.isEmpty()) total += ShowLayout::BlockedLength(QFileInfo(item.SoundPath).size());
    }
    if (total >= ShowLayout::MaxDirectoryPosition)
        throw PlatformError(QStringLiteral("This show would take %1 bytes with the program, its pictures and its sounds; "
                                           "a show file must stay under 100 MB (%2 bytes).")
                                .arg(total)
                                .arg(ShowLayout::MaxDirectoryPosition));
}

}  // namespace

void WriteSCR(const QString& executable, const TemplateItems& items, qint16 soundMode, const QString& target,
              Brindlewick::PositionTables& positions, WriteProgress* progress, const QStringList& alsoRead) {
    if (items.size() > ShowLayout::MaxItems) throw PlatformError(QStringLiteral("A show file can hold at most 500 items."));
    for (const TemplateItem& item : items) {
        if (!item.ImageName.isEmpty() && !QFileInfo(item.ImagePath).isFile())
            throw MissingImage(QStringLiteral("Unable to locate image: ") + item.ImagePath);
    }
    // The show never takes the place of a file it is made from, nor of a file a link leads to.
    if (Files::IsSymbolicLink(target))
        throw PlatformError(QStringLiteral("Cannot write %1: it is a symbolic link; choose the file itself").arg(target));
    QStringList inputs{executable};
    for (const TemplateItem& item : items) {
        if (!item.ImageName.isEmpty()) inputs << item.ImagePath;
        if (!item.SoundName.isEmpty()) inputs << item.SoundPath;
    }
    inputs << alsoRead;
    for (const QString& input : inputs) {
        if (Files::SameFile(target, input))
            throw PlatformError(QStringLiteral("Cannot write %1: it is %2, which the show is made from").arg(target, input));
    }
    CheckShowSize(executable, items);
    Output out(target);
    if (progress) progress->Status(QStringLiteral("Writing Executable File"));
    out.Append(executable, progress, true);

    const auto position32 = [](qint64 p) {
        if (p > 0x7FFFFFFF) throw PlatformError(QStringLiteral("A show file cannot be larger than 2 GB."));
        return qint32(p);
    };
    const int n = int(items.size());
    for (int i = 1; i <= n; ++i) {
        const TemplateItem& item = items[i - 1];
        positions.ImageStarts[size_t(i)] = positions.ImageEnds[size_t(i)] = 0;
        positions.SoundStarts[size_t(i)] = positions.SoundEnds[size_t(i)] = 0;
        if (!item.ImageName.isEmpty()) {
            if (progress) progress->Status(QStringLiteral("Appending Images"));
            positions.ImageStarts[size_t(i)] = position32(out.AppendBlocks(item.ImagePath, progress, true));
            positions.ImageEnds[size_t(i)] = position32(out.Position());
        }
        if (!item.SoundName.isEmpty()) {
            if (progress) progress->Status(QStringLiteral("Appending Sounds"));
            positions.SoundStarts[size_t(i)] = position32(out.AppendBlocks(item.SoundPath, progress, false));
            positions.SoundEnds[size_t(i)] = position32(out.Position());
        }
        if (progress) progress->UpdateThinking(i, n);
    }
    const qint64 directory = out.Position();
    if (directory > ShowLayout::MaxDirectoryPosition) throw PlatformError(QStringLiteral("A show file's pictures and sounds must stay under 100 MB."));

    QByteArray text = ShowLayout::NumberLine(soundMode);
    for (int i = 1; i <= n; ++i) {
        const TemplateItem& item = items[i - 1];
        text += ShowLayout::NumberLine(positions.ImageStarts[size_t(i)]);
        text += ShowLayout::NumberLine(positions.ImageEnds[size_t(i)]);
        text += ShowLayout::TextLine(item.Dissolve);
        text += ShowLayout::TextLine(item.Comment);
        text += ShowLayout::NumberLine(positions.SoundStarts[size_t(i)]);
        text += ShowLayout::NumberLine(positions.SoundEnds[size_t(i)]);
        text += ShowLayout::SoundType(item.SoundName.isEmpty() ? QString() : item.SoundPath) + "\r\n";
    }
    text += ShowLayout::Trailer(directory, n);
    out.Write(text);
    out.Commit();
    // Written as the running program is: a show file runs at once.
    QFile::setPermissions(target, QFile::permissions(executable));
}
