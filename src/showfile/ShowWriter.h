#pragma once

#include "template/TemplateItem.h"
#include "core/PlatformError.h"
#include "core/Brindlewick.h"

#include <QString>
#include <QStringList>

// A picture of the item list that is not there; its description is "Unable to locate image: " and the path.
class MissingImage : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// The user stopped the writing; nothing was left behind.
class WriteCancelled : public PlatformError {
public:
    using PlatformError::PlatformError;
};

// What the writer tells the window it works for; every call may be left empty.
class WriteProgress {
public:
    virtual ~WriteProgress() = default;
    virtual void Status(const QString& caption) { (void)caption; }
    virtual void UpdateThinking(int value, int maximum) { (void)value, (void)maximum; }
    virtual void Yield() {}
    // Asked after every Yield: true stops the writing with WriteCancelled.
    virtual bool Cancelled() { return false; }
};

// Writes a self-contained show: a copy of executable, then each item's picture and sound in whole
// blocks, the directory and the trailer. The file appears under target only once it is complete,
// so a failure leaves an existing file of that name as it was and nothing half-written. A missing
// picture throws "Unable to locate image: " and its path before anything is written; a missing sound
// is stored empty. More than 500 items are refused, and so is a show whose program, pictures and
// sounds would not fit the layout's 100 MB, before anything is written. The positions written go to positions
// (entries 1 to N). Items with neither picture nor sound must have been removed by the caller.
// Nothing is written when target is a symbolic link, or the same file as the executable, a picture
// or sound of the items, or a file of alsoRead (the template the items come from).
void WriteSCR(const QString& executable, const TemplateItems& items, qint16 soundMode, const QString& target,
              Brindlewick::PositionTables& positions, WriteProgress* progress = nullptr,
              const QStringList& alsoRead = {});
