#pragma once

#include "core/Brindlewick.h"

#include <QString>

// The small routines of the start-up module that the whole program shares.

// The folder path with one separator appended, unless it already ends in "/" or "\".
// An empty path gives "/".
QString AddBackslash(const QString& path);

// A stored one-line comment back into lines: every "^" becomes CR LF.
QString UnModifyComment(const QString& comment);

// Fills PlatformId: this platform reports 1, the family on which the program itself asks for
// the password when the switch is on.
void GetPlatformId(Brindlewick::StartupState& startup);

// The address of the help page helpFile installed with the program (a file URL): where the
// failure text of a show and the about box send the user; "" when the program has no help page.
QString HelpPageAddress(const QString& helpFile);

// The trace hook: called on entry to and exit from procedures; it writes nothing.
inline void Trace(const QString& message) { Q_UNUSED(message); }

// The item editor's way back: every line break (CR LF, LF or a lone CR) becomes "^", the
// one-line form a comment has in the item list.
QString ModifyComment(const QString& text);
