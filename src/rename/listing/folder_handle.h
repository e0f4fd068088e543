#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

namespace quillon {

class EntriesReadAhead;

// Which folder a descriptor or a path leads to: the same pair means the
// same folder, whatever path reached it (a bind mount, a link, a swap).
struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FolderId&, const FolderId&) = default;
};

// An opened folder. Listing and renaming through it act on the folder that
// was opened, even when its path names another one later (the folder was
// swapped, or replaced by a link). Copies share the descriptor, which is
// closed with the last of them.
class FolderHandle {
  public:
    FolderHandle() = default;

    // Opens the folder a path names. A link at the end of the path is
    // followed: the caller named it. Folders below are opened with OpenBelow.
    static FolderHandle Open(const QString& path, int* error = nullptr);
    // Opens the subfolder `name` of this folder, never through a link.
    FolderHandle OpenBelow(const QString& name, const QString& path, int* error = nullptr) const;
    // Which folder the subfolder `name` of this folder is, never through a
    // link, without opening it: a walk that opens it by path later compares.
    // Fails with ENOTDIR for anything but a folder.
    std::optional<FolderId> IdBelow(const QString& name, int* error = nullptr) const;

    // Which folder a path names now (a link at its end followed, as Open
    // follows it), without opening it.
    static std::optional<FolderId> IdOfPath(const QString& path, int* error = nullptr);

    bool IsOpen() const { return shared_ != nullptr; }
    int Fd() const;
    // Notes that the folder is being read through the handle; true when it
    // was read before (its position must be wound back first).
    bool MarkRead() const;
    FolderId Id() const;
    // The path it was opened by (for messages and for joining names).
    const QString& Path() const { return path_; }

  private:
    struct Shared;
    static FolderHandle Adopt(int fd, const QString& path, int* error);

    std::shared_ptr<const Shared> shared_;
    QString path_;
};

// Receives names one at a time, for a caller that has no use for a list.
using NameSink = std::function<void(QStringView name)>;

// A directory entry's name as text, or nothing when its bytes are not valid
// UTF-8 (no text would lead back to them). Every character is kept: a name
// that begins with U+FEFF keeps it, or the text would name another file.
std::optional<QString> DecodeEntryName(const char* bytes);

// Reads the entries of an opened folder ("." and ".." left out) from its
// start, straight from the handle's descriptor (wound back first), so the
// handle can be read again. One reader of a handle at a time.
class FolderReader {
  public:
    // A large folder is read on a second thread ahead of the caller after
    // `readAheadAfter` reads of its entries, a few thousand on this thread.
    static constexpr int kReadAheadAfter = 4;
    explicit FolderReader(const FolderHandle& folder, int readAheadAfter = kReadAheadAfter);
    ~FolderReader();
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    // The next entry, or nullptr at the end or on failure (see Error).
    const struct dirent* Next();
    // 0, or the errno of the open or of a failed read.
    int Error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
    // getdents64 reads many entries at a time into this buffer.
    std::unique_ptr<char[]> buffer_;
    // The buffer being gone through: this reader's own, or one read ahead.
    const char* current_ = nullptr;
    long filled_ = 0;
    long at_ = 0;
    int reads_ = 0;
    const int readAheadAfter_;
    std::unique_ptr<EntriesReadAhead> ahead_;
};

}  // namespace quillon
