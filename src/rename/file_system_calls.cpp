/*
 * Default implementations of each file-system step, written as thin wrappers over the POSIX calls.
 * Each turns success into 0 and failure into the errno value. The copy steps loop over partial
 * reads and writes and retry on EINTR. RealFileSystemCalls hands out one shared static instance,
 * which movers use unless they are given another.
 */
#include "rename/file_system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace quillon {
namespace {

// Valid only straight after a call that sets errno on failure. Every wrapper calls it at once,
// before anything can overwrite errno.
int Result(int returned) {
    return returned == 0 ? 0 : errno;
}

}  // namespace

int FileSystemCalls::RenameNoReplace(const QByteArray& from, const QByteArray& to) {
#ifdef RENAME_NOREPLACE
    // Compiled only where RENAME_NOREPLACE is defined. Elsewhere, ENOSYS sends PlaceNoReplace on
    // to link and unlink.
    return Result(
        renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return ENOSYS;
#endif
}

int FileSystemCalls::Rename(const QByteArray& from, const QByteArray& to) {
    return Result(::rename(from.constData(), to.constData()));
}

int FileSystemCalls::Link(const QByteArray& from, const QByteArray& to) {
    return Result(::link(from.constData(), to.constData()));
}

int FileSystemCalls::Unlink(const QByteArray& path) {
    return Result(::unlink(path.constData()));
}

int FileSystemCalls::LStat(const QByteArray& path, struct stat* info) {
    return Result(::lstat(path.constData(), info));
}

int FileSystemCalls::OpenForReading(const QByteArray& path, int* fd) {
    *fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return *fd >= 0 ? 0 : errno;
}

int FileSystemCalls::CreateExclusive(const QByteArray& path, mode_t mode, int* fd) {
    *fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return *fd >= 0 ? 0 : errno;
}

int FileSystemCalls::CopyData(int fromFd, int toFd) {
    // One buffer of 1 << 20 bytes is reused for every chunk; a read of 0 bytes is end of file.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(fromFd, buffer.data(), buffer.size());
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may accept fewer bytes than asked, so the rest of the chunk is written until
        // done reaches got.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(toFd, buffer.data() + done, got - done);
            if (put < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += put;
        }
    }
}

int FileSystemCalls::CopyAttributes(int fd, const struct stat& source) {
    // Owner first: changing it may clear set-id bits, which fchmod restores.
    // Only the superuser may give a file away, as a move by copy also finds.
    if (::fchown(fd, source.st_uid, source.st_gid) != 0 && errno != EPERM) return errno;
    // Masks st_mode to the permission, set-id and sticky bits, leaving out the file-type bits that
    // fchmod does not take.
    if (::fchmod(fd, source.st_mode & 07777) != 0) return errno;
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return Result(::futimens(fd, times));
}

int FileSystemCalls::Sync(int fd) {
    return Result(::fsync(fd));
}

int FileSystemCalls::Close(int fd) {
    return Result(::close(fd));
}

int FileSystemCalls::ReadLink(const QByteArray& path, QByteArray* target) {
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink adds no terminating NUL and truncates silently, so a result that fills the
        // whole buffer may be cut off. The buffer doubles (4096, 8192, ...) until the target fits
        // with room to spare.
        const ssize_t got = ::readlink(path.constData(), buffer.data(), buffer.size());
        if (got < 0) return errno;
        if (static_cast<size_t>(got) < buffer.size()) {
            *target = QByteArray(buffer.data(), got);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int FileSystemCalls::Symlink(const QByteArray& target, const QByteArray& path) {
    return Result(::symlink(target.constData(), path.constData()));
}

int FileSystemCalls::SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = Result(::fsync(fd));
    ::close(fd);
    return result;
}

FileSystemCalls& RealFileSystemCalls() {
    static FileSystemCalls calls;
    return calls;
}

}  // namespace quillon
