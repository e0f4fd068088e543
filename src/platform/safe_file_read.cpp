#include "platform/safe_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace quillon {
namespace {

FileReadFailure FromOpenError(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileReadFailure::Missing;
        case ELOOP:  // a link where links are refused
        case EISDIR:
        case ENXIO:  // a socket, or a device without its driver
            return FileReadFailure::NotPlainFile;
        default:
            return FileReadFailure::Unreadable;
    }
}

FileReadFailure Check(const struct stat& info, qint64 maxBytes) {
    if (!S_ISREG(info.st_mode)) return FileReadFailure::NotPlainFile;
    if (info.st_size > maxBytes) return FileReadFailure::TooLarge;
    return FileReadFailure::None;
}

QByteArray NativePath(const QString& path) {
    QByteArray native = QFile::encodeName(path);
    // A NUL would end the name early and name another file.
    if (native.contains('\0')) native.clear();
    return native;
}

}  // namespace

FileReadFailure ExaminePlainFile(const QString& path, qint64 maxBytes) {
    const QByteArray native = NativePath(path);
    if (native.isEmpty()) return FileReadFailure::Missing;
    struct stat info {};
    if (::stat(native.constData(), &info) != 0) return FromOpenError(errno);
    return Check(info, maxBytes);
}

PlainFileReader::PlainFileReader(const QString& path, LinkPolicy links) {
    const QByteArray native = NativePath(path);
    if (native.isEmpty()) return;
    const bool follow = links == LinkPolicy::Follow;

    // Looking first spares opening a device at all (opening some has effects
    // of its own); the check on the opened file below is the one that counts,
    // since the name may be pointed elsewhere in between.
    struct stat info {};
    const int looked =
        follow ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info);
    if (looked != 0) {
        failure_ = FromOpenError(errno);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        failure_ = FileReadFailure::NotPlainFile;
        return;
    }

    // Non-blocking, so a pipe swapped in never waits for a writer.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW);
    int fd = -1;
    do {
        fd = ::open(native.constData(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure_ = FromOpenError(errno);
        return;
    }
    if (::fstat(fd, &info) != 0) {
        failure_ = FileReadFailure::Unreadable;
        ::close(fd);
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        failure_ = FileReadFailure::NotPlainFile;
        ::close(fd);
        return;
    }
    // A plain file reads the same either way; ordinary blocking reads are
    // the well-trodden path on every file system.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    size_ = static_cast<qint64>(info.st_size);
    failure_ = FileReadFailure::None;
}

PlainFileReader::~PlainFileReader() {
    Close();
}

PlainFileReader::PlainFileReader(PlainFileReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failure_(std::exchange(other.failure_, FileReadFailure::Missing)),
      size_(other.size_) {}

PlainFileReader& PlainFileReader::operator=(PlainFileReader&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        failure_ = std::exchange(other.failure_, FileReadFailure::Missing);
        size_ = other.size_;
    }
    return *this;
}

void PlainFileReader::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

qint64 PlainFileReader::Read(char* buffer, qint64 max) {
    if (fd_ < 0) return -1;
    ssize_t count = 0;
    do {
        count = ::read(fd_, buffer, static_cast<size_t>(std::max<qint64>(max, 0)));
    } while (count < 0 && errno == EINTR);
    return count;
}

PlainFileBytes ReadPlainFile(const QString& path, qint64 maxBytes, LinkPolicy links) {
    PlainFileReader file(path, links);
    if (!file.IsOpen()) return {{}, file.Failure()};
    if (file.Size() > maxBytes) return {{}, FileReadFailure::TooLarge};

    // The size may change while the file is read; one byte past the limit
    // is enough to tell that it went over.
    QByteArray bytes;
    bytes.resize(std::min(file.Size(), maxBytes) + 1);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxBytes) return {{}, FileReadFailure::TooLarge};
            bytes.resize(std::min<qint64>(bytes.size() * 2, maxBytes + 1));
        }
        const qint64 count = file.Read(bytes.data() + filled, bytes.size() - filled);
        if (count < 0) return {{}, FileReadFailure::Unreadable};
        if (count == 0) break;
        filled += count;
    }
    bytes.truncate(filled);
    return {std::move(bytes), FileReadFailure::None};
}

}  // namespace quillon
