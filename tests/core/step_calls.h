/*
 * Wraps the real file-system calls so a test can see the order of steps the code under test takes
 * and can make any step fail. Each override first calls Step, which appends a log line and asks
 * fault for an errno; a nonzero answer is returned in place of the call, and 0 forwards it to
 * Real(). LStat is the only call that neither logs nor can be made to fail. fault and log are
 * public fields, so a test sets fault and reads log around the code it drives.
 */
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <functional>

#include "rename/moving/file_system_calls.h"

namespace quillon::testing {

// The real file-system calls, each logged as "Step name" (the file's name,
// "-" for a descriptor) in the order made, and each able to fail: `fault`
// answers the errno a step fails with instead of being made, or 0 to make
// it. A Close that fails still closes, so no descriptor leaks.
class StepCalls : public FileSystemCalls {
  public:
    // Receives the step name and the file. Descriptor steps pass a placeholder path "-". When
    // fault is empty, every step is made.
    std::function<int(const char* step, const FileRef& file)> fault;
    // Entries read "Step name", for example "Rename b.txt", and keep only the text after the last
    // '/'.
    QByteArrayList log;

    int RenameNoReplace(const FileRef& from, const FileRef& to) override {
        if (const int code = Step("RenameNoReplace", from)) return code;
        return Real().RenameNoReplace(from, to);
    }
    int Rename(const FileRef& from, const FileRef& to) override {
        if (const int code = Step("Rename", from)) return code;
        return Real().Rename(from, to);
    }
    int Link(const FileRef& from, const FileRef& to) override {
        if (const int code = Step("Link", from)) return code;
        return Real().Link(from, to);
    }
    int Unlink(const FileRef& file) override {
        if (const int code = Step("Unlink", file)) return code;
        return Real().Unlink(file);
    }
    int LStat(const FileRef& file, struct stat* info) override { return Real().LStat(file, info); }
    int OpenForReading(const FileRef& file, int* fd) override {
        if (const int code = Step("OpenForReading", file)) return code;
        return Real().OpenForReading(file, fd);
    }
    int CreateExclusive(const FileRef& file, mode_t mode, int* fd) override {
        if (const int code = Step("CreateExclusive", file)) return code;
        return Real().CreateExclusive(file, mode, fd);
    }
    int CreateUnnamed(const FileRef& folder, mode_t mode, int* fd) override {
        // The descriptor is set to -1 before the injected error is returned, so the caller is
        // never handed a value that looks like an open descriptor.
        if (const int code = Step("CreateUnnamed", folder)) {
            *fd = -1;
            return code;
        }
        return Real().CreateUnnamed(folder, mode, fd);
    }
    int LinkUnnamed(int fd, const FileRef& to) override {
        if (const int code = Step("LinkUnnamed", to)) return code;
        return Real().LinkUnnamed(fd, to);
    }
    int CopyData(int fromFd, int toFd) override {
        // Steps that take only descriptors log "-" in place of a file name, because they use
        // Step's default FileRef.
        if (const int code = Step("CopyData")) return code;
        return Real().CopyData(fromFd, toFd);
    }
    int CopyAttributes(int fd, const struct stat& source) override {
        if (const int code = Step("CopyAttributes")) return code;
        return Real().CopyAttributes(fd, source);
    }
    int Sync(int fd) override {
        if (const int code = Step("Sync")) return code;
        return Real().Sync(fd);
    }
    // The real close runs even when fault answers an error, and the injected code then wins over
    // the real result. With no injected error, the real result is returned.
    int Close(int fd) override {
        const int code = Step("Close");
        const int closed = Real().Close(fd);
        return code ? code : closed;
    }
    int ReadLink(const FileRef& file, QByteArray* target) override {
        if (const int code = Step("ReadLink", file)) return code;
        return Real().ReadLink(file, target);
    }
    int Symlink(const QByteArray& target, const FileRef& file) override {
        if (const int code = Step("Symlink", file)) return code;
        return Real().Symlink(target, file);
    }
    int SyncFolder(const FileRef& folder) override {
        if (const int code = Step("SyncFolder", folder)) return code;
        return Real().SyncFolder(folder);
    }

    // Every StepCalls forwards to the same RealFileSystemCalls() object.
    static FileSystemCalls& Real() { return RealFileSystemCalls(); }

  private:
    // The logged name is the part after the last '/': "a/b.txt" gives "b.txt", and a path with no
    // slash is kept whole. A path that is empty or ends in '/' gives an empty name, which is
    // logged as ".".
    int Step(const char* step, const FileRef& file = FileRef::AtPath("-")) {
        const QByteArray name = file.path.mid(file.path.lastIndexOf('/') + 1);
        log.append(QByteArray(step) + ' ' + (name.isEmpty() ? QByteArray(".") : name));
        return fault ? fault(step, file) : 0;
    }
};

}  // namespace quillon::testing
