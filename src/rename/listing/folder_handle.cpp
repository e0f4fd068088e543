/*
 * Opens folders as shared descriptors that know which folder they are by device and inode, turns
 * entry names into text, and reads a folder's entries in raw getdents64 batches. Adopt is where a
 * descriptor from open or openat becomes a handle: it records the folder's identity with fstat,
 * and it closes the descriptor when that fails. FolderReader uses the shared read flag to wind a
 * handle that was read before back to its start. It then serves entries from its own buffer until
 * readAheadAfter_ batches have been read, after which an EntriesReadAhead supplies the buffers
 * instead.
 */
#include "rename/listing/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "rename/listing/entries_read_ahead.h"

namespace quillon {

// Every copy of a handle points to one Shared, so the descriptor is closed only when the last copy
// goes away.
struct FolderHandle::Shared {
    int fd = -1;
    FolderId id;
    // Opened at the start of the folder; a second reading winds back.
    mutable std::atomic<bool> read{false};
    ~Shared() {
        if (fd >= 0) ::close(fd);
    }
};

// A negative fd means the open failed and errno still holds its error. When fstat fails the
// descriptor is closed here, so the caller never owns it afterwards.
FolderHandle FolderHandle::Adopt(int fd, const QString& path, int* error) {
    if (fd < 0) {
        if (error) *error = errno;
        return {};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        if (error) *error = errno;
        ::close(fd);
        return {};
    }
    auto shared = std::make_shared<Shared>();
    shared->fd = fd;
    shared->id = {info.st_dev, info.st_ino};
    FolderHandle handle;
    handle.shared_ = std::move(shared);
    handle.path_ = path;
    if (error) *error = 0;
    return handle;
}

FolderHandle FolderHandle::Open(const QString& path, int* error) {
    // An empty path opens the current folder ".".
    const QByteArray native = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    return Adopt(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), path, error);
}

FolderHandle FolderHandle::OpenBelow(const QString& name, const QString& path, int* error) const {
    if (!shared_) {
        if (error) *error = EBADF;
        return {};
    }
    const QByteArray native = QFile::encodeName(name);
    // The open is relative to this handle's descriptor, so it reaches the subfolder of the folder
    // that was opened, whatever its path names now. O_NOFOLLOW makes a symbolic link named `name`
    // fail to open.
    return Adopt(
        ::openat(shared_->fd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
        path, error);
}

std::optional<FolderId> FolderHandle::IdBelow(const QString& name, int* error) const {
    if (!shared_) {
        if (error) *error = EBADF;
        return std::nullopt;
    }
    struct stat info {};
    if (::fstatat(shared_->fd, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) !=
        0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    // AT_SYMLINK_NOFOLLOW reports on a link itself, so a link to a folder also fails here with
    // ENOTDIR.
    if (!S_ISDIR(info.st_mode)) {
        if (error) *error = ENOTDIR;
        return std::nullopt;
    }
    if (error) *error = 0;
    return FolderId{info.st_dev, info.st_ino};
}

bool FolderHandle::MarkRead() const {
    // exchange returns the old value, so the first call from any copy returns false and every
    // later call returns true; a closed handle returns false.
    return shared_ && shared_->read.exchange(true);
}

std::optional<FolderId> FolderHandle::IdOfPath(const QString& path, int* error) {
    const QByteArray native = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) {
        if (error) *error = errno;
        return std::nullopt;
    }
    if (error) *error = 0;
    return FolderId{info.st_dev, info.st_ino};
}

int FolderHandle::Fd() const {
    return shared_ ? shared_->fd : -1;
}

FolderId FolderHandle::Id() const {
    return shared_ ? shared_->id : FolderId{};
}

std::optional<QString> DecodeEntryName(const char* bytes) {
    const char* end = bytes;
    while (*end != '\0' && static_cast<unsigned char>(*end) < 0x80) ++end;
    if (*end == '\0') return QString::fromLatin1(bytes, end - bytes);
    // end moves on to the terminating zero, so the decoder gets the whole name, including the
    // ASCII start already scanned.
    end += std::strlen(end);
    // Stateless, and a leading byte order mark is a character like any
    // other: the decoder must neither skip it nor carry anything over.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString name = decoder.decode(QByteArrayView(bytes, end - bytes));
    // Any invalid sequence sets hasError; returning nothing lets callers skip the entry rather
    // than hold U+FFFD text.
    if (decoder.hasError()) return std::nullopt;
    return name;
}

namespace {
constexpr long kReadBufferSize = 32 * 1024;
// A folder read ahead is read in longer stretches: each buffer handed over
// may wake the other thread, and each wake-up costs both threads.
constexpr long kReadAheadBufferSize = 256 * 1024;
}  // namespace

FolderReader::FolderReader(const FolderHandle& folder, int readAheadAfter)
    : readAheadAfter_(readAheadAfter) {
    // fd_ stays -1, so Next returns nullptr at once and Error reports EBADF.
    if (!folder.IsOpen()) {
        error_ = EBADF;
        return;
    }
    // The handle may have been read before: start from the top.
    if (folder.MarkRead() && ::lseek(folder.Fd(), 0, SEEK_SET) < 0) {
        error_ = errno;
        return;
    }
    // fd_ is set only once the position is at the start, either on a first reading or after a
    // successful wind-back.
    fd_ = folder.Fd();
    // Filled by the kernel before it is read: not cleared first.
    buffer_ = std::make_unique_for_overwrite<char[]>(kReadBufferSize);
}

FolderReader::~FolderReader() = default;

const struct dirent* FolderReader::Next() {
    // fd_ is -1 after the end, after a failure or after a failed construction, so every later call
    // returns nullptr.
    if (fd_ < 0) return nullptr;
    for (;;) {
        if (at_ >= filled_) {
            at_ = 0;
            filled_ = 0;
            // reads_ counts only this thread's own reads. With the default of 4, four 32 KiB
            // batches are read here first; with 0, reading ahead begins before the first batch.
            // The read-ahead is created once.
            if (!ahead_ && reads_ >= readAheadAfter_) {
                ahead_ = std::make_unique<EntriesReadAhead>(fd_, kReadAheadBufferSize);
            }
            if (ahead_) {
                current_ = ahead_->Next(&filled_);
                // nullptr from the read-ahead means either the end or a failure; its Error, 0 at
                // the end, tells them apart.
                if (!current_) {
                    error_ = ahead_->Error();
                    fd_ = -1;
                    ahead_.reset();
                    return nullptr;
                }
            } else {
                const ssize_t got = ::getdents64(fd_, buffer_.get(), kReadBufferSize);
                if (got < 0) {
                    error_ = errno;
                    fd_ = -1;
                    return nullptr;
                }
                // getdents64 returns 0 at the end of the folder.
                if (got == 0) {
                    fd_ = -1;
                    return nullptr;
                }
                ++reads_;
                filled_ = got;
                current_ = buffer_.get();
            }
        }
        // On 64-bit Linux struct dirent is the record getdents64 writes.
        static_assert(sizeof(ino_t) == 8 && sizeof(off_t) == 8);
        const auto* entry = reinterpret_cast<const struct dirent*>(current_ + at_);
        // d_reclen covers the whole record, padding included, so at_ lands on the next record
        // until filled_ bytes are used.
        at_ += entry->d_reclen;
        const char* name = entry->d_name;
        // Only "." and ".." are skipped; ".hidden" and "..x" are returned.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        return entry;
    }
}

}  // namespace quillon
