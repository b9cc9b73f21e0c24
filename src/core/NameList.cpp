/*
 * Keeps picture paths split at their last slash and joins them again when read. Every addition
 * ends in Append, which settles the folder's index, then PushName, which extends the buffers and
 * opens a new run when the folder changes. Reading goes the other way: Ends bounds a name's bytes,
 * and a search of Runs finds its folder. Entries are only added or all cleared, so Runs stays
 * ascending, as that search requires.
 */
#include "core/NameList.h"

#include "core/PlatformError.h"

#include <QCryptographicHash>

#include <algorithm>
#include <limits>

NameList::NameList(std::initializer_list<QString> paths) {
    for (const QString& path : paths) append(path);
}

void NameList::clear() {
    // Clearing alone would keep the capacity; shrink_to_fit asks for the memory back.
    Names.clear();
    Names.shrink_to_fit();
    Ends.clear();
    Ends.shrink_to_fit();
    Runs.clear();
    Folders.clear();
}

void NameList::PushName(quint32 folder, QByteArrayView utf8Name) {
    // Four bytes hold where a name ends: 4 GB of names is far beyond the largest list the show
    // accepts (a million pictures), so this is a guard, not a limit anyone meets.
    if (Names.size() + size_t(utf8Name.size()) > std::numeric_limits<quint32>::max() ||
        Ends.size() >= std::numeric_limits<quint32>::max())
        throw PlatformError(QStringLiteral("The list of pictures is too long"));
    // Must come before Ends grows, so that First is the index of the entry being added: "a/1",
    // "a/2", "b/3" give runs starting at 0 and 2.
    if (Runs.empty() || Runs.back().Folder != folder) Runs.push_back({quint32(Ends.size()), folder});
    Names.append(utf8Name.data(), size_t(utf8Name.size()));
    Ends.push_back(quint32(Names.size()));
}

void NameList::Append(const QString& folder, QByteArrayView utf8Name) {
    quint32 index;
    if (!Runs.empty() && Folders[Runs.back().Folder] == folder) {
        index = Runs.back().Folder;
    } else {
        // Runs of one folder follow each other in a listing; a template may come back to a folder
        // it named before, and that folder is looked for among the last few.
        const qsizetype from = std::max<qsizetype>(0, Folders.size() - 8);
        // The result counts from the start of Folders: with 20 folders, 12 to 19 are searched. A
        // folder missed here is stored again, which costs memory but changes no path.
        const qsizetype found = Folders.indexOf(folder, from);
        if (found >= 0) {
            index = quint32(found);
        } else {
            index = quint32(Folders.size());
            Folders.append(folder);
        }
    }
    PushName(index, utf8Name);
}

void NameList::append(const QString& path) {
    // Without a slash this is -1, so the folder is empty and the whole path becomes the name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    Append(path.left(slash + 1), path.mid(slash + 1).toUtf8());
}

void NameList::AppendAll(const NameList& other) {
    for (size_t run = 0; run < other.Runs.size(); ++run) {
        const quint32 first = other.Runs[run].First;
        const quint32 end = run + 1 < other.Runs.size() ? other.Runs[run + 1].First : quint32(other.Ends.size());
        // Folder indices belong to their own list, so the text is passed on and Append finds or
        // adds it here.
        const QString& folder = other.Folders[other.Runs[run].Folder];
        for (quint32 i = first; i < end; ++i) {
            const quint32 start = i == 0 ? 0 : other.Ends[i - 1];
            Append(folder, QByteArrayView(other.Names.data() + start, other.Ends[i] - start));
        }
    }
}

void NameList::Squeeze() {
    Names.shrink_to_fit();
    Ends.shrink_to_fit();
    Runs.shrink_to_fit();
}

quint32 NameList::FolderOf(qsizetype index) const {
    // Finds the first run starting after index; the one before holds it. With runs starting at 0
    // and 2, index 1 gives the first run, index 2 the second.
    const auto after = std::upper_bound(Runs.begin(), Runs.end(), quint32(index),
                                        [](quint32 value, const Run& run) { return value < run.First; });
    return std::prev(after)->Folder;
}

QString NameList::At(qsizetype index) const {
    Q_ASSERT(index >= 0 && index < size());
    const quint32 start = index == 0 ? 0 : Ends[size_t(index) - 1];
    return Folders[FolderOf(index)] + QString::fromUtf8(Names.data() + start, qsizetype(Ends[size_t(index)] - start));
}

QString NameList::value(qsizetype index) const { return index >= 0 && index < size() ? At(index) : QString(); }

QStringList NameList::ToStringList() const {
    QStringList paths;
    paths.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) paths.append(At(i));
    return paths;
}

void NameList::AddToHash(QCryptographicHash& hash) const {
    for (size_t run = 0; run < Runs.size(); ++run) {
        const quint32 first = Runs[run].First;
        const quint32 end = run + 1 < Runs.size() ? Runs[run + 1].First : quint32(Ends.size());
        // Converted once per run but hashed with every entry, so the result does not depend on how
        // entries fall into runs.
        const QByteArray folder = Folders[Runs[run].Folder].toUtf8();
        for (quint32 i = first; i < end; ++i) {
            const quint32 start = i == 0 ? 0 : Ends[i - 1];
            // Each path ends in a NUL, so that "ab" + "c" and "a" + "bc" differ.
            hash.addData(folder);
            hash.addData(QByteArrayView(Names.data() + start, Ends[i] - start));
            hash.addData(QByteArrayView("\0", 1));
        }
    }
}

qsizetype NameList::Bytes() const {
    qsizetype folders = 0;
    for (const QString& folder : Folders) folders += folder.size() * 2 + 24;
    // Capacities, not sizes, are counted, so spare room shows until Squeeze releases it.
    return qsizetype(Names.capacity() + Ends.capacity() * sizeof(quint32) + Runs.capacity() * sizeof(Run)) + folders;
}
