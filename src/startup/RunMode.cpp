/*
 * Decides how the program starts, from the command line, the open windows and the end of the
 * running file. SwitchOf and WindowHandleOf split the command line at the same point, after two
 * characters. DetermineRunMode applies IsStandAloneFile to the running program's own file, where a
 * PlatformError is traced and becomes false.
 */
#include "startup/RunMode.h"

#include "platform/Files.h"
#include "platform/PlatformError.h"
#include "platform/RunningProgram.h"
#include "platform/WindowFinder.h"
#include "startup/Brindlewick.h"
#include "startup/DelimitedFieldReader.h"
#include "startup/NumberConventions.h"
#include "startup/SharedRoutines.h"

QString SwitchOf(const QString& commandLine) {
    const QString selector = commandLine.left(2).toUpper();
    return selector.isEmpty() ? QStringLiteral("/C") : selector;
}

quint32 WindowHandleOf(const QString& commandLine) {
    // qMin keeps the start inside a command line shorter than two characters, leaving empty text
    // to convert.
    return quint32(Numbers::ToInt32(Numbers::LenientNumber(QStringView(commandLine).mid(qMin<qsizetype>(2, commandLine.size())))));
}

qint16 CheckUnique(const QString& caption) {
    Trace(QStringLiteral("S: CheckUnique%"));
    const qint16 unique = Numbers::Bool16(!WindowFinder::TopLevelWindowExists(caption));
    Trace(QStringLiteral("E: CheckUnique%"));
    return unique;
}

qint16 IsStandAloneFile(const QString& path) {
    constexpr qint64 MarkerLength = 14;  // "Glimmerhaven" CR LF
    try {
        Files::BlockFile file(path, Files::BlockFile::Mode::Read);
        const qint64 length = file.Length();
        if (length < MarkerLength) throw PlatformError(QStringLiteral("Bad record number"));
        // Positions count from 1, so a 100-byte file is read from byte 87 to byte 100. The text
        // field stops at the CR, which keeps the line end out of the comparison.
        DelimitedFieldReader reader(file.Read(length - MarkerLength + 1, MarkerLength));
        return Numbers::Bool16(reader.ReadTextField() == Brindlewick::StandAloneMarker);
    } catch (const PlatformError& error) {
        Trace(QStringLiteral("E: DetermineRunMode With Error ") + error.Description);
        return Numbers::False;
    }
}

qint16 DetermineRunMode() {
    Trace(QStringLiteral("S: DetermineRunMode"));
    const qint16 standAlone = IsStandAloneFile(RunningProgram::RunningFile());
    Trace(QStringLiteral("E: DetermineRunMode"));
    return standAlone;
}
