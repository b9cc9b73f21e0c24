#include "showfile/ShowReader.h"

#include "template/TemplateText.h"
#include "platform/ExecutableExtent.h"
#include "platform/Files.h"
#include "core/PlatformError.h"
#include "showfile/ShowLayout.h"

#include <QFile>
#include <QFileInfo>
#include "core/DelimitedFieldReader.h"
#include "core/NumberConventions.h"

#include <algorithm>

namespace {

using Brindlewick::TableSize;

// A range [start, end) that lies in the show's data, before its directory; anything else
// (an end before its start, the directory, the trailer, past the end) is no picture and no sound.
// start = end is an item the writer stored empty (a file of 0 bytes, a sound that was not there):
// an empty picture, which then fails to load, or a sound that plays nothing.
bool Valid(qint64 start, qint64 end, qint64 dataEnd) { return start >= 1 && end >= start && end - 1 <= dataEnd; }

// Copies [start, end) of file into target in large pieces, stopping when the show exits.
void CopyRange(const QString& file, qint64 start, qint64 end, const QString& target, const qint16& exiting) {
    Files::BlockFile in(file, Files::BlockFile::Mode::Read);
    // The temporary file is written as a file of its own, never through a link left in its place.
    if (QFileInfo(target).isSymLink() && !QFile::remove(target))
        throw PlatformError(QStringLiteral("Cannot replace %1").arg(target));
    Files::BlockFile out(target, Files::BlockFile::Mode::Write);
    constexpr qint64 Chunk = 8 << 20;
    for (qint64 at = start; at < end && !exiting; at += Chunk) out.AppendRange(in, at, qMin(Chunk, end - at));
    out.Close();
}

}  // namespace

bool ReadSCR(const QString& file, Brindlewick::SlideTable& slides, Brindlewick::PositionTables& positions) {
    slides.ImageNames.clear();
    Files::BlockFile in(file, Files::BlockFile::Mode::Read);
    const qint64 m = in.Length();
    if (m < ShowLayout::TrailerLength) return false;
    const QByteArray trailer = in.Read(m - ShowLayout::TrailerLength + 1, ShowLayout::TrailerLength);
    if (DelimitedFieldReader(trailer, 20).ReadTextField() != Brindlewick::StandAloneMarker) return false;
    const double n = DelimitedFieldReader(trailer, 10).ReadNumberField();
    const double d = DelimitedFieldReader(trailer, 0).ReadNumberField();
    if (!(d >= 1 && d <= double(m - ShowLayout::TrailerLength + 1)))
        throw PlatformError(QStringLiteral("The show data is damaged: its directory lies outside the file"));
    // A count beyond what the tables hold reads the first 501 items.
    const qint64 items = n >= 1 ? qint64(std::min(n, double(TableSize))) : 0;
    slides.LastSoundIndex = qint16(items - 1);

    const qint64 start = qint64(d);
    DelimitedFieldReader directory(in.Read(start, m - ShowLayout::TrailerLength + 1 - start));
    directory.DoubledQuotes = true;
    slides.SoundMode = Brindlewick::SoundModeOfNumber(Numbers::ToInt16(directory.ReadNumberField()));
    const auto position = [&](double value) {
        return value >= 1 && value <= double(m) && value <= 0x7FFFFFFF ? qint32(value) : qint32(0);
    };
    for (qint64 k = 0; k < items; ++k) {
        const size_t i = size_t(k);
        positions.ImageStarts[i] = position(directory.ReadNumberField());
        positions.ImageEnds[i] = position(directory.ReadNumberField());
        slides.Dissolves[i] = TemplateText::Decode(directory.ReadTextFieldView());
        slides.Comments[i] = TemplateText::Decode(directory.ReadTextFieldView());
        TemplateText::BoundComment(slides.Comments[i]);
        positions.SoundStarts[i] = position(directory.ReadNumberField());
        positions.SoundEnds[i] = position(directory.ReadNumberField());
        positions.SoundExtensions[i] = TemplateText::Decode(directory.ReadTextFieldView()).trimmed();
        if (!Valid(positions.ImageStarts[i], positions.ImageEnds[i], start - 1))
            positions.ImageStarts[i] = positions.ImageEnds[i] = 0;
        if (!Valid(positions.SoundStarts[i], positions.SoundEnds[i], start - 1))
            positions.SoundStarts[i] = positions.SoundEnds[i] = 0;
        slides.ImageNames.append(QStringLiteral("Imbedded Image"));
    }
    return true;
}

namespace {

// A show's data begins with its first item's picture, or its sound: bytes after a program that do
// not are something else (a packager's signature, say), and no damaged show.
bool BeginsLikeShowData(const QByteArray& head) {
    static const QByteArray Starts[] = {
        QByteArray("\xff\xd8", 2), "BM", "GIF8", "\x89PNG", QByteArray("\xd7\xcd\xc6\x9a", 4),
        QByteArray("\x01\x00\x09\x00", 4), QByteArray("\x02\x00\x09\x00", 4), QByteArray("\x00\x00\x01\x00", 4),
        QByteArray("II*\x00", 4), QByteArray("MM\x00*", 4), "RIFF", "ID3", "OggS", "fLaC", "FORM", ".snd",
        QByteArray("\xff\xfb", 2), QByteArray("\xff\xf3", 2), QByteArray("\xff\xf2", 2)};
    for (const QByteArray& start : Starts)
        if (head.startsWith(start)) return true;
    return false;
}

}  // namespace

QString ShowFileDamage(const QString& file) {
    const qint64 program = ExecutableExtent::ProgramLength(file);
    if (program < 0) return {};
    try {
        Files::BlockFile in(file, Files::BlockFile::Mode::Read);
        const qint64 m = in.Length();
        if (m <= program || !BeginsLikeShowData(in.Read(program + 1, 4))) return {};
        if (m - program >= ShowLayout::TrailerLength) {
            const QByteArray trailer = in.Read(m - ShowLayout::TrailerLength + 1, ShowLayout::TrailerLength);
            if (DelimitedFieldReader(trailer, 20).ReadTextField() == Brindlewick::StandAloneMarker) return {};
        }
        return QStringLiteral("its end is missing: %1 bytes follow the program, without the show's directory and marker "
                              "(the file was cut short or overwritten)")
            .arg(m - program);
    } catch (const PlatformError& error) {
        return error.Description;
    }
}

bool LoadImbeddedImage(const QString& file, const Brindlewick::PositionTables& positions, int index,
                       const QString& pictureFile, const qint16& exiting) {
    if (index < 0 || index >= TableSize || positions.ImageStarts[size_t(index)] == 0) return false;
    CopyRange(file, positions.ImageStarts[size_t(index)], positions.ImageEnds[size_t(index)], pictureFile, exiting);
    return true;
}

QString LoadImbeddedSound(const QString& file, const Brindlewick::PositionTables& positions, int index,
                          const QString& folder, const qint16& exiting) {
    if (index < 0 || index >= TableSize || positions.SoundStarts[size_t(index)] == 0) return QString();
    // The type comes from the file; only letters and digits make it into a file name.
    QString type;
    for (const QChar c : positions.SoundExtensions[size_t(index)])
        if (c.isLetterOrNumber()) type += c;
    const QString target = folder + QLatin1Char('/') + QLatin1String(Brindlewick::TempFilePrefix) +
                           (type.isEmpty() ? QLatin1String(Brindlewick::UntypedSoundType) : type);
    CopyRange(file, positions.SoundStarts[size_t(index)], positions.SoundEnds[size_t(index)], target, exiting);
    return target;
}
