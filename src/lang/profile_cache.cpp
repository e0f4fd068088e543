#include "lang/profile_cache.h"

#include <QFile>
#include <QList>
#include <chrono>
#include <mutex>

#include "platform/safe_file_read.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace quillon {
namespace {

// Longer than the coarsest time stamp of a file system in use (FAT: 2 s).
constexpr qint64 kTimeStampMarginNs = 3'000'000'000;
constexpr qsizetype kCacheSize = 16;

qint64& TimeStampStep() {
    static qint64 step = 0;
    return step;
}

qint64 Coarsen(qint64 ns) {
    const qint64 step = TimeStampStep();
    return step > 0 ? ns - ns % step : ns;
}

struct FileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// Whether the path is a plain file within the size limit, and its stamp.
// Without a stamp the answer is "plain file" with an empty stamp, and every
// lookup re-reads.
bool StampFile(const QString& path, FileStamp& stamp, bool& trusted) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return false;
    if (!S_ISREG(info.st_mode) || info.st_size > kProfileSizeLimit) return false;
    stamp.device = static_cast<qint64>(info.st_dev);
    stamp.inode = static_cast<qint64>(info.st_ino);
    stamp.size = static_cast<qint64>(info.st_size);
    stamp.modifiedNs = Coarsen(qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec);
    stamp.changedNs = Coarsen(qint64(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec);
    trusted = true;
    return true;
#else
    trusted = false;
    return ExaminePlainFile(path, kProfileSizeLimit) == FileReadFailure::None;
#endif
}

qint64 NowNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

struct Entry {
    QString path;
    FileStamp stamp;
    bool trusted = false;
    qint64 checkedAtNs = 0;  // when the bytes were last known to match the stamp
    QByteArray bytes;
    std::shared_ptr<const ParsedProfile> parsed;
    quint64 lastUse = 0;
};

struct Cache {
    std::mutex mutex;
    QList<Entry> entries;
    quint64 useCounter = 0;

    Entry* Find(const QString& path) {
        for (Entry& entry : entries)
            if (entry.path == path) return &entry;
        return nullptr;
    }

    void Remove(const QString& path) {
        entries.removeIf([&](const Entry& entry) { return entry.path == path; });
    }

    Entry& Insert(Entry entry) {
        if (entries.size() >= kCacheSize) {
            auto oldest = std::min_element(
                entries.begin(), entries.end(),
                [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
            entries.erase(oldest);
        }
        entries.append(std::move(entry));
        return entries.last();
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// A change made within the margin after the stamp could leave the stamp as it
// was; only an entry checked well after its file's last change is trusted.
bool StampSettled(const Entry& entry) {
    return entry.trusted && entry.stamp.modifiedNs < entry.checkedAtNs - kTimeStampMarginNs &&
           entry.stamp.changedNs < entry.checkedAtNs - kTimeStampMarginNs;
}

bool ReadWholeFile(const QString& path, QByteArray& bytes) {
    PlainFileBytes read = ReadPlainFile(path, kProfileSizeLimit);
    bytes = std::move(read.bytes);
    return read.Ok();
}

}  // namespace

std::shared_ptr<const ParsedProfile> LoadProfile(const QString& path) {
    if (path.isEmpty()) return nullptr;
    Cache& cache = TheCache();
    const std::lock_guard lock(cache.mutex);

    // The time is taken before the file is looked at, so a change after the
    // read always lies after it.
    const qint64 now = NowNs();
    FileStamp stamp;
    bool trusted = false;
    if (!StampFile(path, stamp, trusted)) {
        cache.Remove(path);
        return nullptr;
    }
    Entry* entry = cache.Find(path);
    if (entry != nullptr && entry->trusted == trusted && entry->stamp == stamp &&
        StampSettled(*entry)) {
        entry->lastUse = ++cache.useCounter;
        return entry->parsed;
    }

    QByteArray bytes;
    if (!ReadWholeFile(path, bytes)) {
        cache.Remove(path);
        return nullptr;
    }
    if (entry != nullptr && entry->bytes == bytes) {
        entry->stamp = stamp;
        entry->trusted = trusted;
        entry->checkedAtNs = now;
        entry->lastUse = ++cache.useCounter;
        return entry->parsed;
    }
    cache.Remove(path);
    Entry fresh;
    fresh.path = path;
    fresh.stamp = stamp;
    fresh.trusted = trusted;
    fresh.checkedAtNs = now;
    fresh.parsed = std::make_shared<const ParsedProfile>(ParsedProfile::Parse(bytes));
    fresh.bytes = std::move(bytes);
    fresh.lastUse = ++cache.useCounter;
    return cache.Insert(std::move(fresh)).parsed;
}

void ForgetProfile(const QString& path) {
    Cache& cache = TheCache();
    const std::lock_guard lock(cache.mutex);
    cache.Remove(path);
}

void SetTimeStampStepForTesting(qint64 stepNs) {
    Cache& cache = TheCache();
    const std::lock_guard lock(cache.mutex);
    TimeStampStep() = stepNs;
    cache.entries.clear();
}

}  // namespace quillon
