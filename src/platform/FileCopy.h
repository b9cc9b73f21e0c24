#pragma once

#include <QFileDevice>

namespace Files {

// Copies up to length bytes from byte offset fromOffset of from to the current position of to,
// inside the kernel where the file systems allow it, otherwise through a large buffer; to's
// position moves past what was copied. Returns the number of bytes copied, fewer than length only
// where from ends. Throws PlatformError with the system's reason ("No space left on device").
// Where the caller flushes to to the disk once it is complete (flushedAfter: a show being saved),
// the disk is started on each piece as soon as it is copied, so that the flush waits only for the
// last of it; a temporary file is left to the system.
// Messages name the files fromName and toName, where given (a file opened from a descriptor has no
// name of its own), else the devices' names.
qint64 CopyBytes(QFileDevice& from, qint64 fromOffset, QFileDevice& to, qint64 length, bool flushedAfter = false,
                 const QString& fromName = {}, const QString& toName = {});

}  // namespace Files
