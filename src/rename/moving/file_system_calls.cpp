/*
 * Wraps the POSIX calls a mover needs, each working on a FileRef (a folder descriptor and an
 * encoded name). Every call returns 0 on success or the errno of the failure, so callers can
 * compare and pass on results without reading errno themselves. The copy helpers loop over partial
 * reads and writes and retry when a signal interrupts them. RealFileSystemCalls hands out one
 * shared instance.
 */
#include "rename/moving/file_system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace quillon {
namespace {

// Reads errno right after the call, before anything else can overwrite it; any nonzero return
// counts as failure.
int Result(int returned) {
    return returned == 0 ? 0 : errno;
}

}  // namespace

// When RENAME_NOREPLACE is not defined at build time, ENOSYS is returned without trying, so the
// caller takes its fallback.
int FileSystemCalls::RenameNoReplace(const FileRef& from, const FileRef& to) {
#ifdef RENAME_NOREPLACE
    return Result(renameat2(from.folder, from.name.constData(), to.folder, to.name.constData(),
                            RENAME_NOREPLACE));
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return ENOSYS;
#endif
}

int FileSystemCalls::Rename(const FileRef& from, const FileRef& to) {
    return Result(::renameat(from.folder, from.name.constData(), to.folder, to.name.constData()));
}

int FileSystemCalls::Link(const FileRef& from, const FileRef& to) {
    return Result(::linkat(from.folder, from.name.constData(), to.folder, to.name.constData(), 0));
}

int FileSystemCalls::Unlink(const FileRef& file) {
    return Result(::unlinkat(file.folder, file.name.constData(), 0));
}

// AT_SYMLINK_NOFOLLOW describes a symlink itself, not what it points to.
int FileSystemCalls::LStat(const FileRef& file, struct stat* info) {
    return Result(::fstatat(file.folder, file.name.constData(), info, AT_SYMLINK_NOFOLLOW));
}

int FileSystemCalls::OpenForReading(const FileRef& file, int* fd) {
    *fd = ::openat(file.folder, file.name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    return *fd >= 0 ? 0 : errno;
}

int FileSystemCalls::CreateExclusive(const FileRef& file, mode_t mode, int* fd) {
    *fd =
        ::openat(file.folder, file.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return *fd >= 0 ? 0 : errno;
}

// O_TMPFILE makes a file with no name in the given folder; it stays unreachable until LinkUnnamed
// names it. Without O_TMPFILE, fd is set to -1 and EOPNOTSUPP is returned.
int FileSystemCalls::CreateUnnamed(const FileRef& folder, mode_t mode, int* fd) {
#ifdef O_TMPFILE
    *fd = ::openat(folder.folder, folder.name.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    return *fd >= 0 ? 0 : errno;
#else
    Q_UNUSED(folder);
    Q_UNUSED(mode);
    *fd = -1;
    return EOPNOTSUPP;
#endif
}

int FileSystemCalls::LinkUnnamed(int fd, const FileRef& to) {
#ifdef AT_EMPTY_PATH
    if (::linkat(fd, "", to.folder, to.name.constData(), AT_EMPTY_PATH) == 0) return 0;
    // Naming a descriptor directly needs a capability most users lack; its
    // entry in /proc leads to the same file for everyone.
    if (errno != ENOENT && errno != EPERM) return errno;
#endif
    // The /proc entry resolves to the open file only with AT_SYMLINK_FOLLOW; 64 bytes hold the
    // prefix and any int.
    char procPath[64];
    std::snprintf(procPath, sizeof procPath, "/proc/self/fd/%d", fd);
    return Result(::linkat(AT_FDCWD, procPath, to.folder, to.name.constData(), AT_SYMLINK_FOLLOW));
}

int FileSystemCalls::CopyData(int fromFd, int toFd) {
    // One 1 MiB buffer is reused for every chunk.
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(fromFd, buffer.data(), buffer.size());
        // A read of 0 is the end of the source.
        if (got == 0) return 0;
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take less than asked, so the chunk is finished in pieces: got 1048576, put
        // 600000, then the remaining 448576.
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
    // 07777 keeps the permission, set-id and sticky bits and drops the file type bits.
    if (::fchmod(fd, source.st_mode & 07777) != 0) return errno;
    // futimens takes the access time first, then the modification time.
    const struct timespec times[2] = {source.st_atim, source.st_mtim};
    return Result(::futimens(fd, times));
}

int FileSystemCalls::Sync(int fd) {
    return Result(::fsync(fd));
}

int FileSystemCalls::Close(int fd) {
    return Result(::close(fd));
}

int FileSystemCalls::ReadLink(const FileRef& file, QByteArray* target) {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t got =
            ::readlinkat(file.folder, file.name.constData(), buffer.data(), buffer.size());
        if (got < 0) return errno;
        // readlinkat neither terminates nor reports truncation, so a result that fills the buffer
        // may be cut; the buffer doubles (4096, 8192, …) until the result is shorter.
        if (static_cast<size_t>(got) < buffer.size()) {
            *target = QByteArray(buffer.data(), got);
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int FileSystemCalls::Symlink(const QByteArray& target, const FileRef& file) {
    return Result(::symlinkat(target.constData(), file.folder, file.name.constData()));
}

// fsync on the folder's own descriptor makes its entry changes, such as new or removed names,
// durable.
int FileSystemCalls::SyncFolder(const FileRef& folder) {
    const int fd =
        ::openat(folder.folder, folder.name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int result = Result(::fsync(fd));
    ::close(fd);
    return result;
}

FileSystemCalls& RealFileSystemCalls() {
    // Built once, on the first call; C++11 makes that initialisation safe across threads.
    static FileSystemCalls calls;
    return calls;
}

}  // namespace quillon
