#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QCryptographicHash;

// The slide table's list of picture paths, in a few bytes a picture: each name is kept as its UTF-8
// bytes in one shared buffer, and the folder in front of it once for each run of names that share
// it. A folder of 100 000 pictures costs its names' bytes and four bytes a picture, instead of a
// string of its own for every path. An entry reads back as the whole path it was given.
class NameList {
public:
    NameList() = default;
    NameList(std::initializer_list<QString> paths);

    qsizetype size() const { return qsizetype(Ends.size()); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return Ends.empty(); }
    void clear();

    // Appends a path; the folder is what comes before its last "/" (nothing without one).
    void append(const QString& path);
    // Appends a name in folder (which ends in "/" or is empty): the listing's way, without joining.
    void Append(const QString& folder, QByteArrayView utf8Name);
    // Appends every entry of other, in its order.
    void AppendAll(const NameList& other);
    // Gives back what the buffers hold beyond the entries, once a listing is complete.
    void Squeeze();

    // Entry index as a whole path; index must be within the list.
    QString operator[](qsizetype index) const { return At(index); }
    QString At(qsizetype index) const;
    // Entry index, or "" beyond the list.
    QString value(qsizetype index) const;

    QStringList ToStringList() const;
    // Adds every entry, with its folder, to hash: two lists hash the same when they hold the same paths in the same order.
    void AddToHash(QCryptographicHash& hash) const;
    // The bytes the list holds (its names, their ends, its folders), to report what it costs.
    qsizetype Bytes() const;

    bool operator==(const NameList& other) const { return ToStringList() == other.ToStringList(); }
    friend bool operator==(const NameList& list, const QStringList& paths) { return list.ToStringList() == paths; }

private:
    struct Run {
        quint32 First;   // the first entry in Folders[Folder]
        quint32 Folder;
    };
    quint32 FolderOf(qsizetype index) const;
    void PushName(quint32 folder, QByteArrayView utf8Name);

    std::string Names;           // every name's bytes, one after another
    std::vector<quint32> Ends;   // where each entry's name ends in Names
    std::vector<Run> Runs;       // ascending by First
    QStringList Folders;
};
