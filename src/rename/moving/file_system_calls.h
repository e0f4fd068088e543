#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>

namespace quillon {

// A file as the calls name it: `name` relative to the opened folder `folder`,
// or, with AT_FDCWD, `name` is the path itself. `path` is always the full
// path, for messages and for tests that pick files by where they are.
struct FileRef {
    int folder = AT_FDCWD;
    QByteArray name;
    QByteArray path;

    static FileRef AtPath(const QByteArray& path) { return {AT_FDCWD, path, path}; }
};

// The system calls a file move is made of, one virtual per step, so tests can
// make any single step fail (a read-only medium, another file system, a copy
// that breaks off half-way) while the others stay real. Every call answers 0
// or the errno value of its failure. Names are the native bytes.
class FileSystemCalls {
  public:
    virtual ~FileSystemCalls() = default;

    // rename that fails with EEXIST instead of replacing (renameat2 with
    // RENAME_NOREPLACE); EINVAL, ENOSYS or ENOTSUP where unsupported.
    virtual int RenameNoReplace(const FileRef& from, const FileRef& to);
    // Plain rename, which replaces: only used onto a name just reserved with
    // CreateExclusive, where nothing atomic is available.
    virtual int Rename(const FileRef& from, const FileRef& to);
    virtual int Link(const FileRef& from, const FileRef& to);
    virtual int Unlink(const FileRef& file);
    virtual int LStat(const FileRef& file, struct stat* info);

    virtual int OpenForReading(const FileRef& file, int* fd);
    // O_CREAT | O_EXCL: fails with EEXIST when the name is taken.
    virtual int CreateExclusive(const FileRef& file, mode_t mode, int* fd);
    // A file without a name in `folder` (O_TMPFILE), which vanishes with its
    // descriptor unless LinkUnnamed names it. EOPNOTSUPP, EISDIR or EINVAL
    // where the file system has no such files.
    virtual int CreateUnnamed(const FileRef& folder, mode_t mode, int* fd);
    // Gives a file made by CreateUnnamed its name; EEXIST when it is taken.
    virtual int LinkUnnamed(int fd, const FileRef& to);
    // Copies the whole content of one open file into another.
    virtual int CopyData(int fromFd, int toFd);
    // Permissions, owner (where allowed) and access/modification times.
    virtual int CopyAttributes(int fd, const struct stat& source);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int ReadLink(const FileRef& file, QByteArray* target);
    // Creates a symbolic link; fails with EEXIST when the name is taken.
    virtual int Symlink(const QByteArray& target, const FileRef& file);
    virtual int SyncFolder(const FileRef& folder);
};

// The real calls; stateless, shared.
FileSystemCalls& RealFileSystemCalls();

}  // namespace quillon
