/*
 * Copies a byte range between two open files through their descriptors, with copy_file_range first
 * and with pread and pwrite from the point where the kernel declines. Both ways take explicit
 * offsets and add to one count, so the second carries on exactly where the first stopped. A source
 * that ends early gives a smaller count, while other failures throw PlatformError.
 */
#include "platform/FileCopy.h"

#include "core/PlatformError.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Files {

namespace {

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Where the kernel cannot copy between these two files (other file systems, special files,
// old kernels), the same bytes go through user space.
bool KernelCannotCopy(int error) {
    // A code that stands for a real fault, such as EBADF for a closed descriptor, comes up again
    // in pread or pwrite and is thrown there.
    return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EBADF ||
           error == ETXTBSY || error == EPERM;
}

qint64 CopyThroughBuffer(int in, qint64 inOffset, int out, qint64 outOffset, qint64 length, const QString& from,
                         const QString& to) {
    constexpr qint64 Chunk = 4 << 20;
    // One 4 MiB buffer per thread, kept between calls, so threads copying at once never share it.
    thread_local std::vector<char> buffer(Chunk);
    qint64 copied = 0;
    while (copied < length) {
        const ssize_t got = ::pread(in, buffer.data(), size_t(std::min(Chunk, length - copied)), inOffset + copied);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw PlatformError(QStringLiteral("Cannot read %1: %2").arg(from, Reason(errno)));
        }
        if (got == 0) break;
        // pwrite may take only part of a piece: after 1000 of 4096 bytes the next write starts at
        // byte 1000 of the buffer and 1000 further on in the file.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(out, buffer.data() + done, size_t(got - done), outOffset + copied + done);
            if (put < 0) {
                if (errno == EINTR) continue;
                throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(to, Reason(errno)));
            }
            done += put;
        }
        copied += got;
    }
    return copied;
}

}  // namespace

qint64 CopyBytes(QFileDevice& from, qint64 fromOffset, QFileDevice& to, qint64 length, bool flushedAfter,
                 const QString& fromName, const QString& toName) {
    const QString fromFile = fromName.isEmpty() ? from.fileName() : fromName;
    const QString toFile = toName.isEmpty() ? to.fileName() : toName;
    // Bytes still in the device's own buffer must reach the file before the descriptor is written
    // to directly.
    if (!to.flush()) throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(toFile, to.errorString()));
    const int in = from.handle(), out = to.handle();
    if (in < 0 || out < 0) throw PlatformError(QStringLiteral("Cannot copy %1: the file is not open").arg(fromFile));
    const qint64 start = to.pos();
    qint64 copied = 0;
    bool kernel = true;
    while (copied < length && kernel) {
        // Set anew on each pass, because the call moves both on by what it copied. With outAt at
        // 150 and 30 bytes copied it becomes 180, so the hint below starts at outAt - got.
        off64_t inAt = fromOffset + copied, outAt = start + copied;
        const ssize_t got = ::copy_file_range(in, &inAt, out, &outAt, size_t(length - copied), 0);
        if (got > 0) {
            // Only a start: the writes are not waited for here, and where the file system cannot
            // take the hint the flush afterwards does all of it as before.
            if (flushedAfter) ::sync_file_range(out, outAt - got, got, SYNC_FILE_RANGE_WRITE);
            copied += got;
        } else if (got == 0) {
            break;  // the source ends here
        } else if (errno == EINTR) {
            continue;
        } else if (KernelCannotCopy(errno)) {
            kernel = false;
        } else {
            throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(toFile, Reason(errno)));
        }
    }
    if (!kernel) copied += CopyThroughBuffer(in, fromOffset + copied, out, start + copied, length - copied, fromFile, toFile);
    // The device has not seen the writes made through its descriptor, so its position is moved
    // past them here.
    if (!to.seek(start + copied)) throw PlatformError(QStringLiteral("Cannot write %1: %2").arg(toFile, to.errorString()));
    return copied;
}

}  // namespace Files
