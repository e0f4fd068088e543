/*
 * Opens folders as descriptors shared by every copy of a FolderHandle, and records each folder's
 * device and inode as its id. Adopt takes ownership of a descriptor fresh from open or openat,
 * closing it again if fstat fails; the Shared block closes it when the last handle goes.
 * FolderReader reads entries through a duplicate of that descriptor. DecodeEntryName turns raw
 * entry bytes into text and refuses names that are not valid UTF-8.
 */
#include "rename/folder_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

namespace quillon {

struct FolderHandle::Shared {
    int fd = -1;
    FolderId id;
    ~Shared() {
        if (fd >= 0) ::close(fd);
    }
};

// error is optional. A negative fd reports the errno left by the open that produced it, so Adopt
// must run straight after that open.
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
    // An empty path opens the current folder, while the handle keeps the empty path text.
    const QByteArray native = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    return Adopt(::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), path, error);
}

FolderHandle FolderHandle::OpenBelow(const QString& name, const QString& path, int* error) const {
    if (!shared_) {
        if (error) *error = EBADF;
        return {};
    }
    const QByteArray native = QFile::encodeName(name);
    // Opens relative to this folder's descriptor; O_NOFOLLOW refuses a symbolic link standing in
    // for the name.
    return Adopt(
        ::openat(shared_->fd, native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC),
        path, error);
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
    // The scan stopped at the first non-ASCII byte; strlen finds the real end, so the decoder sees
    // the whole name.
    end += std::strlen(end);
    // Stateless, and a leading byte order mark is a character like any
    // other: the decoder must neither skip it nor carry anything over.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString name = decoder.decode(QByteArrayView(bytes, end - bytes));
    if (decoder.hasError()) return std::nullopt;
    return name;
}

FolderReader::FolderReader(const FolderHandle& folder) {
    if (!folder.IsOpen()) {
        error_ = EBADF;
        return;
    }
    // Uses a duplicate because closedir closes the descriptor it was given; the handle's own
    // descriptor stays open.
    const int fd = ::fcntl(folder.Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0 || !(dir_ = ::fdopendir(fd))) {
        error_ = errno;
        if (fd >= 0) ::close(fd);
        return;
    }
    // The copy shares the handle's read position: start from the top.
    ::rewinddir(dir_);
}

FolderReader::~FolderReader() {
    if (dir_) ::closedir(dir_);
}

const struct dirent* FolderReader::Next() {
    if (!dir_) return nullptr;
    for (;;) {
        // readdir returns null both at the end and on error, and sets errno only on an error.
        // Clearing errno first tells the two apart, so Error() stays 0 after a complete read.
        errno = 0;
        const struct dirent* entry = ::readdir(dir_);
        if (!entry) {
            error_ = errno;
            return nullptr;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        return entry;
    }
}

}  // namespace quillon
