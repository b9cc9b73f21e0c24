#include "picture/PhotoDate.h"

#include "core/PlatformError.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace PhotoDate {

namespace {

// Literals with NUL bytes in them, at their full length.
const QByteArrayView ExifPrefix("Exif\0\0", 6);
const QByteArrayView TiffLittle("II*\0", 4);
const QByteArrayView TiffBig("MM\0*", 4);

// The TIFF structure inside an EXIF block, read with every offset checked against its bounds.
class Tiff {
public:
    explicit Tiff(QByteArrayView data) : Data(data) {}

    QDateTime DateTimeOriginal() const {
        if (Data.size() < 8) return {};
        if (Data.startsWith("II")) Little = true;
        else if (Data.startsWith("MM")) Little = false;
        else return {};
        if (U16(2) != 42) return {};
        const std::optional<quint32> first = U32(4);
        if (!first) return {};
        const std::optional<quint32> exif = Entry(*first, 0x8769);
        if (!exif) return {};
        const std::optional<quint32> original = EntryOffset(*exif, 0x9003);
        if (!original) return {};
        return ParseExifDate(Data.sliced(*original, 19).toByteArray());
    }

private:
    std::optional<quint32> U16(qsizetype at) const {
        if (at < 0 || at + 2 > Data.size()) return {};
        const auto b = [&](int i) { return quint32(quint8(Data[at + i])); };
        return Little ? b(0) | b(1) << 8 : b(0) << 8 | b(1);
    }
    std::optional<quint32> U32(qsizetype at) const {
        if (at < 0 || at + 4 > Data.size()) return {};
        const auto b = [&](int i) { return quint32(quint8(Data[at + i])); };
        return Little ? b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24 : b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    }
    // The place of tag's entry in the directory at ifd.
    std::optional<qsizetype> Find(quint32 ifd, quint32 tag) const {
        const std::optional<quint32> count = U16(qsizetype(ifd));
        if (!count) return {};
        for (quint32 i = 0; i < *count; ++i) {
            const qsizetype entry = qsizetype(ifd) + 2 + 12 * qsizetype(i);
            const std::optional<quint32> found = U16(entry);
            if (!found) return {};
            if (*found == tag) return entry;
        }
        return {};
    }
    // A directory pointer's value (a LONG in the entry itself).
    std::optional<quint32> Entry(quint32 ifd, quint32 tag) const {
        const std::optional<qsizetype> entry = Find(ifd, tag);
        if (!entry) return {};
        return U32(*entry + 8);
    }
    // Where an ASCII value of at least 20 bytes lies: always elsewhere, at the entry's offset.
    std::optional<quint32> EntryOffset(quint32 ifd, quint32 tag) const {
        const std::optional<qsizetype> entry = Find(ifd, tag);
        if (!entry) return {};
        const std::optional<quint32> type = U16(*entry + 2), count = U32(*entry + 4), offset = U32(*entry + 8);
        if (!type || !count || !offset || *type != 2 || *count < 19) return {};
        if (qsizetype(*offset) + 19 > Data.size()) return {};
        return offset;
    }

    QByteArrayView Data;
    mutable bool Little = true;
};

QByteArrayView WithoutExifPrefix(QByteArrayView block) {
    return block.startsWith(ExifPrefix) ? block.sliced(6) : block;
}

quint32 BigEndian32(QByteArrayView data, qsizetype at) {
    return quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16 | quint32(quint8(data[at + 2])) << 8 |
           quint32(quint8(data[at + 3]));
}

// The EXIF block of a JPEG: the APP1 segment that starts "Exif", before the picture's data.
QByteArrayView JpegExif(QByteArrayView head) {
    qsizetype at = 2;
    while (at + 4 <= head.size() && quint8(head[at]) == 0xFF) {
        const quint8 marker = quint8(head[at + 1]);
        if (marker == 0xDA || marker == 0xD9) break;  // the picture's data begins: no EXIF after it
        if (marker == 0xFF) {  // fill bytes
            ++at;
            continue;
        }
        const qsizetype length = qsizetype(quint8(head[at + 2])) << 8 | quint8(head[at + 3]);
        if (length < 2 || at + 2 + length > head.size()) break;
        const QByteArrayView segment = head.sliced(at + 4, length - 2);
        if (marker == 0xE1 && segment.startsWith(ExifPrefix)) return segment.sliced(6);
        at += 2 + length;
    }
    return {};
}

QByteArrayView PngExif(QByteArrayView head) {
    qsizetype at = 8;
    while (at + 8 <= head.size()) {
        const quint32 length = BigEndian32(head, at);
        const QByteArrayView type = head.sliced(at + 4, 4);
        if (qsizetype(length) > head.size() - at - 12) break;
        if (type == "eXIf") return WithoutExifPrefix(head.sliced(at + 8, length));
        if (type == "IDAT" || type == "IEND") break;
        at += 12 + qsizetype(length);
    }
    return {};
}

QByteArrayView WebpExif(QByteArrayView head) {
    qsizetype at = 12;
    while (at + 8 <= head.size()) {
        const quint32 length = quint32(quint8(head[at + 4])) | quint32(quint8(head[at + 5])) << 8 |
                               quint32(quint8(head[at + 6])) << 16 | quint32(quint8(head[at + 7])) << 24;
        if (qsizetype(length) > head.size() - at - 8) break;
        if (head.sliced(at, 4) == "EXIF") return WithoutExifPrefix(head.sliced(at + 8, length));
        at += 8 + qsizetype(length) + (length & 1);
    }
    return {};
}

}  // namespace

QDateTime ParseExifDate(const QByteArray& text) {
    QDateTime date = QDateTime::fromString(QString::fromLatin1(text.left(19)), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (!date.isValid() || date.date().year() < 1800) return {};
    return date;
}

QDateTime FromHead(const QByteArray& bytes) {
    const QByteArrayView head(bytes);
    QByteArrayView exif;
    if (head.startsWith("\xFF\xD8")) exif = JpegExif(head);
    else if (head.startsWith(TiffLittle) || head.startsWith(TiffBig)) exif = head;
    else if (head.startsWith("\x89PNG\r\n\x1A\n")) exif = PngExif(head);
    else if (head.startsWith("RIFF") && head.size() >= 12 && head.sliced(8, 4) == "WEBP") exif = WebpExif(head);
    return Tiff(exif).DateTimeOriginal();
}

QDateTime Taken(const QString& path) {
    // Read on the show's thread: opened as every picture is, so that a pipe, a device or a file
    // another program holds a lease on is passed over instead of waited for.
    QFile file;
    try {
        if (!file.open(Files::OpenToRead(path), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
    } catch (const PlatformError&) {
        return {};
    }
    const QDateTime exif = FromHead(file.read(HeadBytes));
    return exif.isValid() ? exif : QFileInfo(path).lastModified();
}

}  // namespace PhotoDate
