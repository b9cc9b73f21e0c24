#pragma once

#include "core/Brindlewick.h"

#include <QByteArray>
#include <QString>

// The show's reading of template text into the slide table: fields cut at commas and line ends,
// at most 501 slides and, in Async mode, 501 sounds. Bare file names lie in templateFolder. Where
// the designer keeps every item whole (TemplateDesignerReader), the show reads as the product
// always has: the bracket forms too, any transition name, a comment line per field.
void ReadShowTemplate(const QByteArray& text, const QString& templateFolder, Brindlewick::SlideTable& slides);
