/*
 * Formats the directory lines and the trailer as bytes, which WriteSCR joins in the order ReadSCR
 * reads them.
 */
#include "showfile/ShowLayout.h"

#include "template/PathParser.h"
#include "core/Brindlewick.h"

namespace ShowLayout {

QByteArray NumberLine(qint64 value) {
    return (value < 0 ? QByteArray::number(value) : " " + QByteArray::number(value)) + " \r\n";
}

QByteArray TextLine(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const bool plain = !bytes.contains(',') && !bytes.contains('"') && !bytes.startsWith(' ') && !bytes.startsWith('\t');
    if (plain) return bytes + "\r\n";
    QByteArray quoted = bytes;
    quoted.replace("\"", "\"\"");
    return "\"" + quoted + "\"\r\n";
}

QByteArray SoundType(const QString& soundPath) {
    if (soundPath.isEmpty()) return "   ";
    PathParser parser;
    parser.SetFileSpec(soundPath);
    // The last argument also truncates, keeping three bytes even when the characters take more in
    // UTF-8.
    return parser.FileExtension.left(3).toUtf8().leftJustified(3, ' ', true);
}

QByteArray Trailer(qint64 directoryPosition, qint64 itemCount) {
    // Eight digits plus CR LF put the count at offset 10 and the marker at 20, where ReadSCR
    // looks; a longer number would shift them.
    return QByteArray::number(directoryPosition).rightJustified(8, '0') + "\r\n" +
           QByteArray::number(itemCount).rightJustified(8, '0') + "\r\n" + Brindlewick::StandAloneMarker + "\r\n";
}

}  // namespace ShowLayout
