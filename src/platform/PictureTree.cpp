/*
 * Lists the pictures under a folder depth first, handing them to a callback one folder at a time.
 * List checks and opens the top folder, then a Walker recurses on open descriptors: it splits the
 * entries into pictures and subfolders, gives the pictures in order and then descends. The
 * collator, the key buffer, the visited set and the counts are shared by the whole recursion, so
 * MaxPictures bounds the tree, not one folder.
 */
#include "platform/PictureTree.h"

#include "core/PlatformError.h"

#include <QFile>
#include <QLocale>

#include <unicode/ucol.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PictureTree {

namespace {

// Plain ASCII passes without a conversion. Otherwise the name must survive a round trip: decoding
// replaces malformed bytes with U+FFFD, which encodes to other bytes, so the comparison fails.
bool ValidUtf8(std::string_view name) {
    if (std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return true;
    const QByteArray bytes(name.data(), qsizetype(name.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

// One folder's entries: its picture names and its subfolders' names, in one buffer each.
struct Names {
    std::string Bytes;
    // Offsets rather than pointers, because Bytes may move as it grows; for the same reason a view
    // from At holds only until the next Add.
    std::vector<std::pair<quint32, quint32>> Spans;  // start and length in Bytes

    void Add(std::string_view name) {
        Spans.emplace_back(quint32(Bytes.size()), quint32(name.size()));
        Bytes.append(name);
    }
    std::string_view At(size_t i) const { return {Bytes.data() + Spans[i].first, Spans[i].second}; }
};

// The user's language orders names. The C locale (no language chosen, as in many a service's
// environment) would order by code points, numbers digit by digit and capitals first, which no
// file manager does: it gets Unicode's own order for all languages, the one English uses.
QLocale Collation() {
    const QLocale system;
    return system.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : system;
}

class Walker {
public:
    explicit Walker(const Walk& walk) : Job(walk) {
        // Numbers by their value, and letters without regard to case (the secondary strength
        // tells accents apart, not capitals), as a file manager orders names.
        UErrorCode status = U_ZERO_ERROR;
        Order = ucol_open(Collation().name().toLatin1().constData(), &status);
        if (U_FAILURE(status)) {
            status = U_ZERO_ERROR;
            Order = ucol_open("", &status);
        }
        // If both opens failed, Order stays null and Sorted leaves the names as readdir gave them.
        if (Order) {
            ucol_setAttribute(Order, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
            ucol_setAttribute(Order, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        }
        // Lowered once here, since IsPicture lowers only the name's side of the comparison.
        for (const QString& ending : walk.Endings) Endings.push_back(ending.toLower().toStdString());
    }
    ~Walker() {
        if (Order) ucol_close(Order);
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    void Folder(int fd, const QString& path, int depth) {
        if (Job.Stop && Job.Stop->load()) return;
        struct stat self {};
        // The folder is marked before its entries are read, so a link below it that leads back
        // already finds it in the set.
        if (::fstat(fd, &self) != 0 || !Visited.insert({self.st_dev, self.st_ino}).second) {
            ::close(fd);
            return;
        }
        // From here the stream owns fd, and closedir closes both.
        DIR* dir = ::fdopendir(fd);
        if (dir == nullptr) {
            ::close(fd);
            return;
        }
        Names pictures, folders;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name(entry->d_name);
            if (name.empty() || name.front() == '.') continue;
            const bool picture = IsPicture(name);
            unsigned char type = entry->d_type;
            // For a link d_type doesn't tell the target's type, and some file systems report none
            // at all. fstatat with flags 0 follows the link; a dangling one fails and is skipped.
            // The call is spared when the entry could be neither a picture nor a wanted subfolder.
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat info {};
                if ((!picture && !Job.Subfolders) || ::fstatat(::dirfd(dir), entry->d_name, &info, 0) != 0) continue;
                type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
            }
            // The type decides as well as the name: a folder called "trip.jpg" goes to the
            // folders, and a pipe or socket to neither list.
            if (type == DT_REG && picture) {
                if (!ValidUtf8(name)) {
                    ++Result.Unlistable;
                    continue;
                }
                pictures.Add(name);
            } else if (type == DT_DIR && Job.Subfolders && ValidUtf8(name)) {
                folders.Add(name);
            }
        }
        Give(path, pictures);
        // Frees the names before the descent, so that a deep tree doesn't hold the pictures of
        // every level above.
        pictures = Names();
        for (const size_t i : Sorted(folders)) {
            const std::string_view name = folders.At(i);
            // The top is depth 0, so with MaxDepth 32 a folder at level 32 is still read and each
            // of its subfolders is counted. They aren't marked as visited, so a shorter way to one
            // can still read it.
            if (depth >= Job.MaxDepth) {
                ++Result.TooDeep;
                continue;
            }
            // A view into Bytes has no terminating zero, which openat needs.
            const std::string own(name);
            const int child = ::openat(::dirfd(dir), own.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
            if (child < 0) continue;
            Folder(child, path + QString::fromUtf8(name.data(), qsizetype(name.size())) + QLatin1Char('/'), depth + 1);
        }
        ::closedir(dir);
    }

    Outcome Result;

private:
    bool IsPicture(std::string_view name) const {
        for (const std::string& ending : Endings) {
            // At least one character must stand before the ending.
            if (name.size() <= ending.size()) continue;
            const std::string_view tail = name.substr(name.size() - ending.size());
            if (std::equal(tail.begin(), tail.end(), ending.begin(),
                           [](char a, char b) { return (a >= 'A' && a <= 'Z' ? char(a + 32) : a) == b; }))
                return true;
        }
        return false;
    }

    // The entries' indices in the locale's order. Each name's collation key is made once, into
    // one buffer; the sort compares the keys' first eight bytes as a number and goes to the rest
    // only when those are equal, so that 100 000 names sort in a few tens of milliseconds.
    std::vector<size_t> Sorted(const Names& names) {
        const size_t count = names.Spans.size();
        std::vector<size_t> order(count);
        for (size_t i = 0; i < count; ++i) order[i] = i;
        if (count < 2 || !Order) return order;
        // Head holds the key's first eight bytes; Start and Length find the whole key in Keys.
        struct Key {
            quint64 Head;
            quint32 Start, Length;
        };
        std::vector<Key> keys(count);
        Keys.clear();
        for (size_t i = 0; i < count; ++i) {
            const std::string_view name = names.At(i);
            const QString text = QString::fromUtf8(name.data(), qsizetype(name.size()));
            const size_t start = Keys.size();
            // A first guess: a name of 5 UTF-16 units gets 36 bytes. When that is too little,
            // ucol_getSortKey returns the size needed and the second round uses it.
            size_t room = size_t(text.size()) * 4 + 16;
            for (;;) {
                Keys.resize(start + room);
                const int32_t length = ucol_getSortKey(Order, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
                                                       reinterpret_cast<uint8_t*>(Keys.data() + start), int32_t(room));
                if (size_t(length) <= room) {
                    Keys.resize(start + size_t(length));
                    break;
                }
                room = size_t(length);
            }
            quint64 head = 0;
            // The first byte lands highest and short keys are filled with zeros, so comparing
            // numbers orders like comparing bytes: 2A 10 00 becomes 0x2A10000000000000.
            for (size_t b = 0; b < 8; ++b)
                head = head << 8 | (start + b < Keys.size() ? static_cast<unsigned char>(Keys[start + b]) : 0u);
            keys[i] = {head, quint32(start), quint32(Keys.size() - start)};
        }
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const Key& x = keys[a];
            const Key& y = keys[b];
            if (x.Head != y.Head) return x.Head < y.Head;
            const int c = std::string_view(Keys.data() + x.Start, x.Length).compare(std::string_view(Keys.data() + y.Start, y.Length));
            // Names the locale holds equal ("a.jpg", "A.jpg") keep one order: by their bytes.
            return c != 0 ? c < 0 : names.At(a) < names.At(b);
        });
        // Folder sorts again while descending, and by then the order is already in its own vector,
        // so the shared buffer can go.
        Keys.clear();
        Keys.shrink_to_fit();
        return order;
    }

    // The limit is applied after sorting, so the first names in order are kept: with MaxPictures
    // 1000 and 990 given, a folder of 25 gives 10 and adds 15 to LeftOut. The views point into
    // pictures, so Found must copy what it keeps.
    void Give(const QString& path, const Names& pictures) {
        if (pictures.Spans.empty()) return;
        std::vector<QByteArrayView> given;
        for (const size_t i : Sorted(pictures)) {
            if (Result.Given >= Job.MaxPictures) {
                ++Result.LeftOut;
                continue;
            }
            const std::string_view name = pictures.At(i);
            given.emplace_back(name.data(), qsizetype(name.size()));
            ++Result.Given;
        }
        if (!given.empty() && Job.Found) Job.Found(path, given);
    }

    // A reference: the Walk must outlive the Walker.
    const Walk& Job;
    UCollator* Order = nullptr;
    std::string Keys;  // the collation keys of the folder being sorted
    std::vector<std::string> Endings;
    std::set<std::pair<dev_t, ino_t>> Visited;
};

}  // namespace

void CheckListable(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw PlatformError(QStringLiteral("Path not found: %1").arg(folder));
    // Reading lists the names; search permission is needed to reach the entries themselves.
    if (::access(path.constData(), R_OK | X_OK) != 0) throw PlatformError(QStringLiteral("Permission denied: %1").arg(folder));
}

Outcome List(const Walk& walk) {
    CheckListable(walk.Folder);
    const QByteArray path = QFile::encodeName(walk.Folder.isEmpty() ? QStringLiteral(".") : walk.Folder);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    // The folder can change after the check, so the open is tested too.
    if (fd < 0) throw PlatformError(QStringLiteral("Permission denied: %1").arg(walk.Folder));
    Walker walker(walk);
    walker.Folder(fd, walk.Folder, 0);
    return walker.Result;
}

// "*.jpg" gives ".jpg"; a pattern without a leading star is dropped.
QStringList EndingsOf(const QStringList& patterns) {
    QStringList endings;
    for (const QString& pattern : patterns)
        if (pattern.startsWith(QLatin1Char('*'))) endings.append(pattern.mid(1));
    return endings;
}

}  // namespace PictureTree
