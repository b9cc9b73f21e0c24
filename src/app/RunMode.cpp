/*
 * Turns the command line, the environment and the running file into the facts that decide how a
 * start proceeds. HostRequestOf scans the words for a host window and uses SwitchOf to see whether
 * a mode was asked for directly. DetermineRunMode hands the running file to IsStandAloneFile,
 * which reads its tail. Nothing is kept between calls.
 */
#include "app/RunMode.h"

#include "platform/Files.h"
#include "core/PlatformError.h"
#include "platform/RunningProgram.h"
#include "platform/WindowFinder.h"
#include "core/Brindlewick.h"
#include "core/DelimitedFieldReader.h"
#include "core/NumberConventions.h"
#include "core/SharedRoutines.h"

QString SwitchOf(const QString& commandLine) {
    const QString selector = commandLine.left(2).toUpper();
    return selector.isEmpty() ? QStringLiteral("/C") : selector;
}

quint32 WindowHandleOf(const QString& commandLine) {
    return quint32(Numbers::ToInt32(Numbers::LenientNumber(QStringView(commandLine).mid(qMin<qsizetype>(2, commandLine.size())))));
}

bool LockRequestedBy(const QString& commandLine) {
    return commandLine.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(QLatin1String("--lock"));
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
        // A shorter file would put the start of the read below position 1; the throw lands in the
        // catch below and becomes False.
        if (length < MarkerLength) throw PlatformError(QStringLiteral("Bad record number"));
        // Positions count from 1: in a 100-byte file the read starts at 100 - 14 + 1 = 87 and
        // covers bytes 87 to 100.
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

HostRequest HostRequestOf(const QString& commandLine, const QString& environmentWindow) {
    const auto number = [](const QString& text, quint32& value) {
        bool ok = false;
        const quint32 parsed = text.trimmed().toUInt(&ok, 0);  // "0x…" hex, else decimal
        if (ok) value = parsed;
        return ok;
    };
    HostRequest request;
    bool windowGiven = false;
    const QStringList words = commandLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString& word = words[i];
        if (word == QLatin1String("-root") || word == QLatin1String("--root")) {
            request.Hosted = request.Root = true;
        } else if ((word == QLatin1String("-window-id") || word == QLatin1String("--window-id")) && i + 1 < words.size()) {
            request.Hosted = true;
            windowGiven = number(words[++i], request.Window);
        }
    }
    if (!windowGiven && !environmentWindow.isEmpty()) {
        const QString selector = SwitchOf(commandLine);
        // SwitchOf answers "/C" for an empty line too, so the text is checked to tell a typed "/C"
        // from none. "/S" is not in the list, so a show started with it goes into the
        // environment's window.
        const bool ownSwitch = selector == QLatin1String("/P") || selector == QLatin1String("/A") ||
                               (selector == QLatin1String("/C") && !commandLine.trimmed().isEmpty());
        if (request.Hosted || !ownSwitch) {
            request.Hosted = true;
            windowGiven = number(environmentWindow, request.Window);
        }
    }
    // Root is settled only here: "-root" together with a valid environment window ends with Root
    // false.
    if (request.Hosted) request.Root = !windowGiven;
    // Drops the number an earlier -window-id left behind when a later one failed to parse.
    if (request.Root) request.Window = 0;
    return request;
}
