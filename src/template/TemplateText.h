#pragma once

#include "core/SoundMode.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>

// The text rules that both template readers share.
namespace TemplateText {

// 8-bit template text to a string: UTF-8 when the bytes are valid UTF-8, else Windows-1252,
// so a template written on a Western Windows still shows its accented letters.
QString Decode(QByteArrayView bytes);

// Whether bytes can be template text at all: no NUL byte, and valid UTF-8 or free of the codes
// Windows-1252 leaves unassigned (a picture or a program read as a template fails this).
bool IsText(QByteArrayView bytes);

// The same, appended to text without a string of its own in between.
void AppendDecoded(QString& text, QByteArrayView bytes);

// A slide's comment is kept to this many characters and the rest dropped, so that no file can hand
// the show a comment that takes long to read or to lay out; real comments are a few lines.
constexpr qsizetype MaxCommentLength = 64 * 1024;

// Cuts comment to MaxCommentLength; true when something was dropped.
bool BoundComment(QString& comment);

// Cuts text into lines: CR LF, LF alone and CR alone each end a line; a last line without
// an end is a line too.
QByteArrayList SplitLines(const QByteArray& text);

// The keyword tests: ASCII letters compared without regard to case, nothing else folded.
bool StartsWithKeyword(QStringView text, QLatin1StringView keyword);
bool EqualsKeyword(QStringView text, QLatin1StringView keyword);

// The sound mode a header line selects, compared as a keyword; none for any other line.
std::optional<Brindlewick::SoundMode> SoundModeHeader(QStringView line);

// A path as a template names it: a bare file name (no folder part) lies in the template's folder;
// any other value is used as written.
QString ResolvePath(const QString& value, const QString& templateFolder);

}  // namespace TemplateText
