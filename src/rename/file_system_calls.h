#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>

namespace quillon {

// The system calls a file move is made of, one virtual per step, so tests can
// make any single step fail (a read-only medium, another file system, a copy
// that breaks off half-way) while the others stay real. Every call answers 0
// or the errno value of its failure. Paths are the native bytes.
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;

    // rename that fails with EEXIST instead of replacing (renameat2 with
    // RENAME_NOREPLACE); EINVAL, ENOSYS or ENOTSUP where unsupported.
    virtual int RenameNoReplace(const QByteArray& from, const QByteArray& to);
    // Plain rename, which replaces: only used after a check, where nothing
    // atomic is available, and for a case-only change of one file.
    virtual int Rename(const QByteArray& from, const QByteArray& to);
    virtual int Link(const QByteArray& from, const QByteArray& to);
    virtual int Unlink(const QByteArray& path);
    virtual int LStat(const QByteArray& path, struct stat* info);

    virtual int OpenForReading(const QByteArray& path, int* fd);
    // O_CREAT | O_EXCL: fails with EEXIST when the name is taken.
    virtual int CreateExclusive(const QByteArray& path, mode_t mode, int* fd);
    // Copies the whole content of one open file into another.
    virtual int CopyData(int fromFd, int toFd);
    // Permissions, owner (where allowed) and access/modification times.
    virtual int CopyAttributes(int fd, const struct stat& source);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int ReadLink(const QByteArray& path, QByteArray* target);
    // Creates a symbolic link; fails with EEXIST when the name is taken.
    virtual int Symlink(const QByteArray& target, const QByteArray& path);
    virtual int SyncFolder(const QByteArray& folder);
};

// The real calls; stateless, shared.
FileSystemCalls& RealFileSystemCalls();

}  // namespace quillon
