#pragma once

#include <QString>

// Where the program runs from. The running file is the executable itself, so a show file
// written as a copy of it runs its own show under whatever name it is given.
namespace RunningProgram {

// The folder of the executable, without a trailing separator.
QString ProgramFolder();

// The executable's full path.
QString RunningFile();

// The help page installed with the program: the one under the prefix the program was installed
// to, else the one at the path fixed when it was built; "" when neither is there (a program run
// from its build folder), so that no address of a page that does not exist is shown.
QString HelpFile();

}  // namespace RunningProgram
