#pragma once

#include <QString>

// How many bytes of an executable file the program itself takes (its ELF headers, segments,
// sections and section table), so that bytes appended after it can be told from the program:
// a show file is the program with its show appended. -1 when the file is no 64-bit ELF file
// this platform runs, or cannot be read.
namespace ExecutableExtent {

qint64 ProgramLength(const QString& path);

}  // namespace ExecutableExtent
