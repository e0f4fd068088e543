#include "rename/journal/journal_writer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/prefetch.h"
#include "rename/journal/journal_reader.h"

namespace quillon {
namespace {

constexpr qsizetype kFirstCapacity = 1 << 20;
constexpr qsizetype kLargestStep = 64 << 20;
// The part of the file mapped at a time. Only the part being written is
// mapped: when the flushing thread writes the file out, the system must
// write-protect every mapped page it cleans and tell each processor that
// runs the program's threads to forget the page, an interrupt per page;
// pages already unmapped need none of that.
constexpr qsizetype kWindow = 256 << 10;
// Written since the last flush, the most the flushing thread waits for
// before it flushes ahead of its second.
constexpr qsizetype kFlushStep = 4 << 20;

QString ErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

void SyncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

}  // namespace

std::unique_ptr<JournalWriter> JournalWriter::Create(const QString& path,
                                                     const journal::Header& header,
                                                     QString* error) {
    std::unique_ptr<JournalWriter> writer(new JournalWriter(path));
    writer->fd_ =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (writer->fd_ < 0) {
        if (error) *error = ErrorText(errno);
        return nullptr;
    }
    ::flock(writer->fd_, LOCK_EX);
    const QByteArray start =
        QByteArray(journal::kMagic, journal::kMagicSize) + journal::EncodeHeader(header);
    if (!writer->Write(start.constData(), start.size())) {
        if (error) *error = writer->error_;
        writer->Close();
        ::unlink(QFile::encodeName(path).constData());
        return nullptr;
    }
    ::fdatasync(writer->fd_);
    SyncFolderOf(path);
    writer->flusher_ = std::thread([w = writer.get()] { w->FlushLoop(); });
    return writer;
}

JournalWriter::~JournalWriter() {
    Close();
}

bool JournalWriter::Reserve(qsizetype end) {
    if (const int code = ReserveTo(end)) {
        error_ = ErrorText(code);
        return false;
    }
    return true;
}

int JournalWriter::ReserveTo(qsizetype end) {
    qsizetype capacity = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (end <= capacity_) return 0;
        capacity = capacity_ == 0 ? kFirstCapacity : capacity_;
    }
    while (capacity < end) capacity += std::min(capacity, kLargestStep);
    // Reserved on disk first: a mapping that cannot be backed would end the
    // program with SIGBUS at the next write.
    if (const int code = ::posix_fallocate(fd_, 0, capacity)) return code;
    std::lock_guard<std::mutex> lock(mutex_);
    capacity_ = std::max(capacity_, capacity);
    return 0;
}

bool JournalWriter::MapWindowAt(qsizetype start) {
    // A run that writes much in less than a second has it flushed as it
    // goes, beside the moves, rather than all of it at the end.
    if (start - kickedAt_ >= kFlushStep) {
        kickedAt_ = start;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            kicked_ = true;
        }
        wake_.notify_one();
    }
    Retire();
    // The flushing thread maps the next window ahead, beside the moves; the
    // writer maps it itself when it is not ready.
    char* map = nullptr;
    char* stale = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (prepared_ && preparedStart_ == start) {
            map = std::exchange(prepared_, nullptr);
        } else {
            stale = std::exchange(prepared_, nullptr);
        }
    }
    if (stale) ::munmap(stale, kWindow);
    if (!map) {
        if (!Reserve(start + kWindow)) return false;
        void* mapped = ::mmap(nullptr, kWindow, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, start);
        if (mapped == MAP_FAILED) {
            error_ = ErrorText(errno);
            return false;
        }
#ifdef MADV_POPULATE_WRITE
        // The window's pages made writable in one call rather than by a
        // fault at the first record on each; where the system cannot, they
        // fault in.
        ::madvise(mapped, kWindow, MADV_POPULATE_WRITE);
#endif
        map = static_cast<char*>(mapped);
    }
    map_ = map;
    windowStart_ = start;
    if (flusher_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            prepareAt_ = start + kWindow;
        }
        wake_.notify_one();
    }
    return true;
}

void JournalWriter::Retire() {
    if (map_ == nullptr) return;
    if (flusher_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (retired_ == nullptr) retired_ = std::exchange(map_, nullptr);
        }
        wake_.notify_one();
    }
    Unmap();
}

void JournalWriter::Unmap() {
    if (map_ == nullptr) return;
    ::munmap(map_, kWindow);
    map_ = nullptr;
}

bool JournalWriter::Write(const char* data, qsizetype size) {
    if (!error_.isEmpty() || fd_ < 0) return false;
    const qsizetype recordSize = size;
    qsizetype used = used_.load(std::memory_order_relaxed);
    while (size > 0) {
        if (map_ == nullptr || used >= windowStart_ + kWindow) {
            if (!MapWindowAt(used - used % kWindow)) return false;
        }
        const qsizetype part = std::min(size, windowStart_ + kWindow - used);
        std::memcpy(map_ + (used - windowStart_), data, part);
        used += part;
        data += part;
        size -= part;
        used_.store(used, std::memory_order_release);
    }
    // The window's pages were made on the flushing thread's processor: the
    // room the next record will likely take is asked for now, so that it
    // comes over during the next move rather than holding up the run's
    // thread at its next locked instruction.
    if (map_ != nullptr) {
        const qsizetype room = std::min(recordSize, windowStart_ + kWindow - used);
        if (room > 0)
            PrefetchRangeForWrite(map_ + (used - windowStart_), static_cast<std::size_t>(room));
    }
    return true;
}

bool JournalWriter::Append(const journal::Move& move) {
    buffer_.resize(0);
    journal::EncodeMove(move, &buffer_);
    if (!Write(buffer_.constData(), buffer_.size())) return false;
    ++moves_;
    return true;
}

bool JournalWriter::AppendEncoded(QByteArrayView record) {
    if (!Write(record.constData(), record.size())) return false;
    ++moves_;
    return true;
}

void JournalWriter::FlushLoop() {
    using Clock = std::chrono::steady_clock;
    qsizetype synced = used_.load();
    Clock::time_point due = Clock::now() + std::chrono::seconds(1);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        wake_.wait_until(lock, due, [this] {
            return stopping_ || kicked_ || prepareAt_ >= 0 || retired_ != nullptr;
        });
        if (stopping_) break;
        PrepareWindows(lock);
        // Flushed once a second, or sooner when much was written.
        if (!kicked_ && Clock::now() < due) continue;
        kicked_ = false;
        due = Clock::now() + std::chrono::seconds(1);
        const qsizetype used = used_.load(std::memory_order_acquire);
        if (used == synced) continue;
        lock.unlock();
        ::fdatasync(fd_);
        synced = used;
        lock.lock();
    }
}

void JournalWriter::PrepareWindows(std::unique_lock<std::mutex>& lock) {
    char* retired = std::exchange(retired_, nullptr);
    const qsizetype at = std::exchange(prepareAt_, -1);
    char* stale = nullptr;
    if (at >= 0 && prepared_ && preparedStart_ != at) stale = std::exchange(prepared_, nullptr);
    const bool prepare = at >= 0 && prepared_ == nullptr;
    lock.unlock();
    if (retired) ::munmap(retired, kWindow);
    if (stale) ::munmap(stale, kWindow);
    char* map = nullptr;
    // Where the file cannot grow, the writer finds out itself and says so.
    if (prepare && ReserveTo(at + kWindow) == 0) {
        void* mapped = ::mmap(nullptr, kWindow, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, at);
        if (mapped != MAP_FAILED) {
#ifdef MADV_POPULATE_WRITE
            ::madvise(mapped, kWindow, MADV_POPULATE_WRITE);
#endif
            map = static_cast<char*>(mapped);
        }
    }
    lock.lock();
    if (map) {
        if (prepared_) ::munmap(std::exchange(prepared_, nullptr), kWindow);
        prepared_ = map;
        preparedStart_ = at;
    }
}

bool JournalWriter::Finish() {
    const QByteArray trailer = journal::EncodeFinished({moves_, false});
    const bool written = Write(trailer.constData(), trailer.size());
    Close();
    return written;
}

void JournalWriter::Close() {
    if (flusher_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        flusher_.join();
    }
    Unmap();
    for (char* left : {std::exchange(prepared_, nullptr), std::exchange(retired_, nullptr)}) {
        if (left) ::munmap(left, kWindow);
    }
    if (fd_ >= 0) {
        // The unused, reserved tail goes; what was written stays.
        if (::ftruncate(fd_, used_.load()) != 0 && error_.isEmpty()) error_ = ErrorText(errno);
        ::fdatasync(fd_);
        ::close(fd_);
        fd_ = -1;
    }
}

bool AppendJournalRecordAt(int fd, qsizetype validLength, const QByteArray& record,
                           QString* error) {
    int code = 0;
    if (::ftruncate(fd, validLength) != 0) code = errno;
    errno = 0;
    if (code == 0 && ::pwrite(fd, record.constData(), record.size(), validLength) != record.size())
        code = errno != 0 ? errno : EIO;
    if (code == 0 && ::fdatasync(fd) != 0) code = errno;
    if (code != 0 && error) *error = ErrorText(code);
    return code == 0;
}

bool AppendJournalRecord(const QString& path, const QByteArray& record, QString* error) {
    auto fail = [&](int code) {
        if (error) *error = ErrorText(code);
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK) {
            if (error) *error = QStringLiteral("the journal is in use by a running program");
            return false;
        }
        return fail(code);
    }
    const std::optional<JournalContents> contents = ReadJournal(path, error);
    const bool appended =
        contents && AppendJournalRecordAt(fd, contents->validLength, record, error);
    ::close(fd);
    return appended;
}

bool IsJournalInUse(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool inUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return inUse;
}

}  // namespace quillon
