/*
 * Finds where a 64-bit little-endian ELF program ends: the furthest byte reached by its header,
 * its two tables, and the file contents of its segments and sections. Bytes appended after that
 * point do not change the result. A failed check and a PlatformError from reading both come out as
 * -1.
 */
#include "platform/ExecutableExtent.h"

#include "platform/Files.h"
#include "core/PlatformError.h"

#include <QtEndian>

#include <algorithm>

namespace ExecutableExtent {

namespace {

template <typename T>
T At(const QByteArray& bytes, qsizetype offset) {
    // A field past the end of a table that was read short counts as 0 instead of being read out of
    // bounds.
    if (offset < 0 || offset + qsizetype(sizeof(T)) > bytes.size()) return T(0);
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

}  // namespace

qint64 ProgramLength(const QString& path) {
    try {
        Files::BlockFile file(path, Files::BlockFile::Mode::Read);
        const qint64 length = file.Length();
        // BlockFile counts positions from 1, so the table reads below add 1 to their ELF offsets.
        const QByteArray header = file.Read(1, 64);
        // 64-bit, little-endian: the programs this platform runs.
        if (header.size() < 64 || !header.startsWith("\x7f" "ELF") || header[4] != 2 || header[5] != 1) return -1;
        const quint64 programTable = At<quint64>(header, 0x20), sectionTable = At<quint64>(header, 0x28);
        const quint16 programEntry = At<quint16>(header, 0x36), programCount = At<quint16>(header, 0x38);
        const quint16 sectionEntry = At<quint16>(header, 0x3A), sectionCount = At<quint16>(header, 0x3C);
        if (programTable > quint64(length) || sectionTable > quint64(length) || programEntry < 56 ||
            (sectionCount > 0 && sectionEntry < 64))
            return -1;
        quint64 end = 64;
        end = std::max(end, programTable + quint64(programEntry) * programCount);
        // A section table at 16000 with 30 entries of 64 bytes ends at 17920.
        end = std::max(end, sectionTable + quint64(sectionEntry) * sectionCount);
        const QByteArray programs = file.Read(qint64(programTable) + 1, qint64(programEntry) * programCount);
        for (quint16 i = 0; i < programCount; ++i) {
            const qsizetype at = qsizetype(i) * programEntry;
            // Offset plus size in the file, not the size in memory, which can be larger.
            end = std::max(end, At<quint64>(programs, at + 8) + At<quint64>(programs, at + 0x20));
        }
        const QByteArray sections = file.Read(qint64(sectionTable) + 1, qint64(sectionEntry) * sectionCount);
        for (quint16 i = 0; i < sectionCount; ++i) {
            const qsizetype at = qsizetype(i) * sectionEntry;
            constexpr quint32 NoBits = 8;  // a section that takes no room in the file (.bss)
            if (At<quint32>(sections, at + 4) == NoBits) continue;
            end = std::max(end, At<quint64>(sections, at + 0x18) + At<quint64>(sections, at + 0x20));
        }
        // An end beyond the file means that part of the program is cut off.
        return end > quint64(length) ? -1 : qint64(end);
    } catch (const PlatformError&) {
        return -1;
    }
}

}  // namespace ExecutableExtent
