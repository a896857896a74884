/*
 * Loops around pread, write and pwrite until every byte is handled, retrying on EINTR and failing
 * on an error or a zero-byte result. It also syncs a folder's entries and closes a descriptor off
 * the caller's thread.
 */
#include "store/fdio.h"

#include <QFile>

#include <cerrno>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

bool ReadFullyAt(int fd, char *out, qint64 bytes, qint64 offset)
{
    while (bytes > 0) {
        const ssize_t n = ::pread(fd, out, size_t(bytes), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero from pread means end of file, so a file shorter than asked reads as a failure,
        // never as partial data.
        if (n <= 0)
            return false;
        out += n;
        bytes -= n;
        offset += n;
    }
    return true;
}

bool WriteFully(int fd, const char *data, qint64 bytes, qint64 offset)
{
    while (bytes > 0) {
        const ssize_t n =
            offset < 0 ? ::write(fd, data, size_t(bytes)) : ::pwrite(fd, data, size_t(bytes), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        bytes -= n;
        // A write at the current position moves the file offset itself; only an explicit offset is
        // stepped here.
        if (offset >= 0)
            offset += n;
    }
    return true;
}

void SyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    // A folder that cannot be opened is skipped silently, and fsync's result is not checked.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void CloseInBackground(int fd)
{
    if (fd < 0)
        return;
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error &) {
        ::close(fd); // no thread to spare: the caller waits instead
    }
}
