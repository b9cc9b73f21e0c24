#pragma once

#include <QStringList>
#include <QTextStream>

// glimmerhaven-pack: builds and inspects self-contained shows without the designer.
//   pack TEMPLATE OUT [--program PATH]   writes a show file from a template
//   list SHOW                            prints a show file's sound mode and items
//   playlist TEMPLATE                    prints the slide table the show builds from a template
// Returns the process status; messages go to out and err.
int PackToolMain(const QStringList& arguments, const QString& defaultProgram, QTextStream& out, QTextStream& err);
