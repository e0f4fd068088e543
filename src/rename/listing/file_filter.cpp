#include "rename/listing/file_filter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "rename/containers/large_memory.h"

namespace quillon {
namespace {

QList<uint> Folded(const QString& text) {
    return text.toCaseFolded().toUcs4();
}

// Wildcard match with one backtrack point: linear for every item shape that
// matters here and never exponential.
bool WildcardMatch(const QList<uint>& pattern, const QList<uint>& name) {
    qsizetype p = 0, n = 0, starAt = -1, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == U'*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') ++p;
    return p == pattern.size();
}

bool IsListedFile(int folderFd, const struct dirent* entry) {
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
        struct stat info {};
        if (fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
        if (S_ISREG(info.st_mode)) return true;
        if (!S_ISLNK(info.st_mode)) return false;
        type = DT_LNK;
    }
    if (type == DT_REG) return true;
    if (type != DT_LNK) return false;
    // A link counts as a file unless it leads to a folder; a dangling link
    // is still a name that can be renamed.
    struct stat target {};
    if (fstatat(folderFd, entry->d_name, &target, 0) != 0) return true;
    return !S_ISDIR(target.st_mode);
}

}  // namespace

FilePattern::FilePattern(const QString& text) : text_(text) {
    for (const QString& typed : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "*.jpg; *.txt" as typed means both: blanks around an item are
        // never part of it.
        const QString item = typed.trimmed();
        if (item.isEmpty()) continue;
        if (item == QLatin1String("*.*")) matchesAll_ = true;
        items_.append(Folded(item));
    }
}

bool FilePattern::Matches(const QString& name) const {
    if (matchesAll_) return true;
    if (items_.isEmpty()) return false;
    const QList<uint> folded = Folded(name);
    return std::any_of(items_.begin(), items_.end(),
                       [&](const QList<uint>& item) { return WildcardMatch(item, folded); });
}

namespace {

// The name folded to one letter case, as UTF-8 bytes: short names stay inside
// the string itself, so sorting compares them without chasing pointers.
std::string NameSortKey(const QString& name) {
    std::string key;
    key.reserve(name.size());
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80) {
            const QByteArray folded = name.toCaseFolded().toUtf8();
            return std::string(folded.constData(), folded.size());
        }
        key.push_back(static_cast<char>(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit));
    }
    return key;
}

}  // namespace

namespace {

// NameSortKey(a) against NameSortKey(b), without building the keys: equal
// stretches of the two names give equal stretches of their keys, so only
// where they first differ matters, and there lowering A-Z is the whole key
// while both characters are ASCII. The keys are built only when a character
// beyond ASCII decides.
int CompareFolded(const QString& a, const QString& b) {
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
    qsizetype i = 0;
    while (i < common) {
        while (i + 4 <= common && std::memcmp(x + i, y + i, 8) == 0) i += 4;
        while (i < common && x[i] == y[i]) ++i;
        if (i == common) break;
        char16_t p = x[i];
        char16_t q = y[i];
        if (p >= 0x80 || q >= 0x80) return NameSortKey(a).compare(NameSortKey(b));
        if (p >= 'A' && p <= 'Z') p += 'a' - 'A';
        if (q >= 'A' && q <= 'Z') q += 'a' - 'A';
        if (p != q) return p < q ? -1 : 1;
        ++i;
    }
    if (a.size() == b.size()) return 0;
    // One is the other's start (in any case): the shorter key comes first,
    // unless folding what follows could say otherwise.
    const QString& longer = a.size() > b.size() ? a : b;
    for (qsizetype j = common; j < longer.size(); ++j) {
        if (longer[j].unicode() >= 0x80) return NameSortKey(a).compare(NameSortKey(b));
    }
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool NameOrderLess(const QString& a, const QString& b) {
    const int folded = CompareFolded(a, b);
    if (folded != 0) return folded < 0;
    return a < b;
}

namespace {

// The first 16 bytes of a name's NameSortKey, as two numbers that compare as
// the bytes do, beside the name's place in the list: most comparisons of a
// sort are settled here, without reaching the names themselves.
struct SortEntry {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t index = 0;
};

SortEntry SortEntryOf(const QString& name, std::uint32_t index) {
    unsigned char bytes[16] = {};
    const qsizetype ascii = std::min<qsizetype>(name.size(), 16);
    bool plain = true;
    for (qsizetype i = 0; i < ascii && plain; ++i) {
        char16_t unit = name[i].unicode();
        if (unit >= 0x80) {
            plain = false;
        } else {
            if (unit >= 'A' && unit <= 'Z') unit += 'a' - 'A';
            bytes[i] = static_cast<unsigned char>(unit);
        }
    }
    if (!plain) {
        const std::string key = NameSortKey(name);
        std::memcpy(bytes, key.data(), std::min<std::size_t>(key.size(), 16));
        if (key.size() < 16) std::memset(bytes + key.size(), 0, 16 - key.size());
    }
    SortEntry entry;
    for (int i = 0; i < 8; ++i) entry.high = entry.high << 8 | bytes[i];
    for (int i = 8; i < 16; ++i) entry.low = entry.low << 8 | bytes[i];
    entry.index = index;
    return entry;
}

using SortEntries = std::vector<SortEntry, LargeMemoryAllocator<SortEntry>>;

// The sorted order of `count` names, `nameAt(i)` giving the i-th: the
// entries in NameOrderLess order, each with the place of its name.
// A list at least this long is sorted in two halves at once, on two
// threads, which are then merged: a run waits for its folder's sort before
// its first rename.
constexpr std::size_t kSortInHalvesFrom = 32768;

template <typename NameAt>
SortEntries SortedOrder(std::size_t count, const NameAt& nameAt) {
    SortEntries entries(count);
    const auto less = [&nameAt](const SortEntry& a, const SortEntry& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        return NameOrderLess(nameAt(a.index), nameAt(b.index));
    };
    // The names are only read, so both halves may be worked on at once.
    const auto sortPart = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            entries[i] = SortEntryOf(nameAt(i), static_cast<std::uint32_t>(i));
        std::sort(entries.begin() + static_cast<std::ptrdiff_t>(from),
                  entries.begin() + static_cast<std::ptrdiff_t>(to), less);
    };
    if (count < kSortInHalvesFrom) {
        sortPart(0, count);
        return entries;
    }
    const std::size_t half = count / 2;
    std::thread second([&] { sortPart(half, count); });
    sortPart(0, half);
    second.join();
    std::inplace_merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(half),
                       entries.end(), less);
    return entries;
}

// Sorts a listing's entries in runs while the folder is still being read:
// each run of kRun entries, once full, is sorted on a second thread and
// merged there with the runs before it of its size, up to kLongestRun, so
// that little is left when the reading ends: the last merge, of the few
// runs left, writes the names' places straight into the order. The runs
// are ordered by the keys' first 16 bytes and the names' places alone;
// names whose 16 bytes tie are put in order at the end, once every name lies
// still (the names' block moves as it grows).
class RunsSortedAsRead {
  public:
    // The first run grows as names come: most folders never fill one.
    RunsSortedAsRead() = default;
    ~RunsSortedAsRead() { Stop(); }
    RunsSortedAsRead(const RunsSortedAsRead&) = delete;
    RunsSortedAsRead& operator=(const RunsSortedAsRead&) = delete;

    void Add(const SortEntry& entry) {
        filling_.push_back(entry);
        if (filling_.size() == kRun) Hand();
    }

    // The places of the names added, in NameOrderLess order of the names
    // `nameAt` gives.
    template <typename NameAt>
    std::vector<std::uint32_t> Finish(const NameAt& nameAt) {
        const auto byName = [&nameAt](std::uint32_t a, std::uint32_t b) {
            return NameOrderLess(nameAt(a), nameAt(b));
        };
        std::sort(filling_.begin(), filling_.end(), ByKey);
        Stop();
        std::vector<std::vector<SortEntry>> runs = std::move(merged_);
        runs.push_back(std::move(filling_));
        std::size_t count = 0;
        for (const std::vector<SortEntry>& run : runs) count += run.size();
        std::vector<std::uint32_t> order;
        order.reserve(count);

        // The runs' heads in a heap, the least on top.
        struct Head {
            std::size_t run;
            std::size_t at;
        };
        const auto later = [&runs](const Head& a, const Head& b) {
            return ByKey(runs[b.run][b.at], runs[a.run][a.at]);
        };
        std::vector<Head> heads;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (!runs[r].empty()) heads.push_back({r, 0});
        }
        std::make_heap(heads.begin(), heads.end(), later);
        const SortEntry* previous = nullptr;
        std::size_t tieStart = 0;
        const auto closeTie = [&] {
            if (order.size() - tieStart > 1) {
                std::sort(order.begin() + static_cast<std::ptrdiff_t>(tieStart), order.end(),
                          byName);
            }
            tieStart = order.size();
        };
        while (!heads.empty()) {
            std::pop_heap(heads.begin(), heads.end(), later);
            Head& head = heads.back();
            const SortEntry& entry = runs[head.run][head.at];
            if (previous && (entry.high != previous->high || entry.low != previous->low)) {
                closeTie();
            }
            order.push_back(entry.index);
            previous = &entry;
            if (++head.at < runs[head.run].size()) {
                std::push_heap(heads.begin(), heads.end(), later);
            } else {
                heads.pop_back();
            }
        }
        closeTie();
        return order;
    }

  private:
    static constexpr std::size_t kRun = 8192;
    // Runs are merged on the second thread up to this length only: a longer
    // merge would hold twice its entries at once.
    static constexpr std::size_t kLongestRun = 65536;

    // A type of its own, not a function: the sort and merges then compare
    // inline instead of calling through a pointer.
    struct ByKeyLess {
        bool operator()(const SortEntry& a, const SortEntry& b) const {
            if (a.high != b.high) return a.high < b.high;
            if (a.low != b.low) return a.low < b.low;
            return a.index < b.index;
        }
    };
    static constexpr ByKeyLess ByKey{};

    void Hand() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            handed_.push_back(std::move(filling_));
        }
        ready_.notify_one();
        filling_ = {};
        filling_.reserve(kRun);
        if (!thread_.joinable()) thread_ = std::thread([this] { SortHanded(); });
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            last_ = true;
        }
        ready_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    // The second thread: every run handed over, sorted and merged with the
    // runs before it that are no longer than it.
    void SortHanded() {
        for (;;) {
            std::vector<SortEntry> run;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                ready_.wait(lock, [this] { return !handed_.empty() || last_; });
                if (handed_.empty()) return;
                run = std::move(handed_.front());
                handed_.pop_front();
            }
            std::sort(run.begin(), run.end(), ByKey);
            while (!merged_.empty() && merged_.back().size() <= run.size() &&
                   merged_.back().size() + run.size() <= kLongestRun) {
                std::vector<SortEntry> both(merged_.back().size() + run.size());
                std::merge(merged_.back().begin(), merged_.back().end(), run.begin(), run.end(),
                           both.begin(), ByKey);
                merged_.pop_back();
                run = std::move(both);
            }
            merged_.push_back(std::move(run));
        }
    }

    std::vector<SortEntry> filling_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::vector<SortEntry>> handed_;
    bool last_ = false;
    std::vector<std::vector<SortEntry>> merged_;  // the second thread's until it ends
    std::thread thread_;
};

}  // namespace

void SortByName(QStringList& names, std::vector<quint64>* alongside) {
    if (alongside && alongside->size() != static_cast<std::size_t>(names.size()))
        alongside = nullptr;
    const SortEntries entries = SortedOrder(
        static_cast<std::size_t>(names.size()),
        [&names](std::size_t i) -> const QString& { return names[static_cast<qsizetype>(i)]; });
    // Names moved into their places along the cycles of the order, in the
    // list itself: no second list.
    std::vector<bool> placed(entries.size(), false);
    for (std::size_t start = 0; start < entries.size(); ++start) {
        if (placed[start]) continue;
        QString carried = std::move(names[static_cast<qsizetype>(start)]);
        const quint64 carriedBeside = alongside ? (*alongside)[start] : 0;
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = entries[at].index;
            if (from == start) break;
            names[static_cast<qsizetype>(at)] = std::move(names[static_cast<qsizetype>(from)]);
            if (alongside) (*alongside)[at] = (*alongside)[from];
            at = from;
        }
        names[static_cast<qsizetype>(at)] = std::move(carried);
        if (alongside) (*alongside)[at] = carriedBeside;
    }
}

namespace {

// Names gathered as UTF-16 back to back while a folder is read, each known
// by where it starts and followed by a NUL, so the sort compares them where
// they lie before any string is made.
struct GatheredNames {
    QString block;
    std::vector<std::uint32_t> starts{0};  // one more than there are names

    std::size_t Count() const { return starts.size() - 1; }
    qsizetype Length(std::size_t i) const {
        return static_cast<qsizetype>(starts[i + 1] - starts[i] - 1);
    }
    // A view of the i-th name, valid until the next name is added.
    QString At(std::size_t i) const {
        return QString::fromRawData(block.constData() + starts[i], Length(i));
    }
    // The name's bytes as UTF-16; false, adding nothing, when they are not
    // valid UTF-8.
    bool Add(const char* bytes) {
        const char* end = bytes;
        while (*end != '\0' && static_cast<unsigned char>(*end) < 0x80) ++end;
        const qsizetype at = block.size();
        if (*end == '\0') {
            // Plain ASCII, nearly every name. The block grows by halves, as
            // any string does.
            const qsizetype length = end - bytes;
            block.resize(at + length + 1);
            char16_t* out = reinterpret_cast<char16_t*>(block.data()) + at;
            for (qsizetype i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(bytes[i]);
            out[length] = u'\0';
        } else {
            const std::optional<QString> name = DecodeEntryName(bytes);
            if (!name) return false;
            block.append(*name);
            block.append(QChar(u'\0'));
        }
        starts.push_back(static_cast<std::uint32_t>(block.size()));
        return true;
    }
    void DropLast() {
        starts.pop_back();
        block.resize(starts.back());
    }
};

// The gathered names as strings of their own, in the given order (or as
// gathered).
QStringList StringsOf(GatheredNames& gathered, const std::vector<std::uint32_t>* order) {
    QStringList names;
    const std::size_t count = gathered.Count();
    if (count == 0) return names;
    names.reserve(static_cast<qsizetype>(count));
    const QChar* base = gathered.block.constData();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order ? (*order)[k] : k;
        names.append(QString(base + gathered.starts[i], static_cast<qsizetype>(gathered.Length(i))));
    }
    return names;
}

}  // namespace

FolderListing ListMatchingFilesPacked(const FolderHandle& folder, const FilePattern& pattern,
                                      bool keepOthers, bool keepInodes) {
    FolderListing listing;
    listing.keepInodes = keepInodes;
    GatheredNames files;
    GatheredNames others;
    std::vector<quint64> inodes;
    RunsSortedAsRead sorting;
    FolderReader reader(folder);
    while (const struct dirent* entry = reader.Next()) {
        const bool file = IsListedFile(folder.Fd(), entry);
        if (!file) {
            if (keepOthers) others.Add(entry->d_name);
            continue;
        }
        if (!files.Add(entry->d_name)) {
            // Matched as the user would read it, with the bad bytes as U+FFFD.
            if (pattern.Matches(QString::fromUtf8(entry->d_name)))
                listing.skipped.append(QByteArray(entry->d_name));
            continue;
        }
        if (!pattern.Matches(files.At(files.Count() - 1))) {
            files.DropLast();
            if (keepOthers) others.Add(entry->d_name);
            continue;
        }
        sorting.Add(SortEntryOf(files.At(files.Count() - 1),
                                static_cast<std::uint32_t>(files.Count() - 1)));
        if (keepInodes) inodes.push_back(entry->d_ino);
    }
    if (reader.Error() != 0) {
        listing.error = QString::fromLocal8Bit(std::strerror(reader.Error()));
        listing.skipped.clear();
        return listing;
    }
    const std::vector<std::uint32_t> order =
        sorting.Finish([&files](std::size_t i) { return files.At(i); });
    listing.names = StringsOf(files, &order);
    if (keepInodes) {
        listing.inodes.reserve(order.size());
        for (const std::uint32_t i : order) listing.inodes.push_back(inodes[i]);
    }
    files = GatheredNames();
    listing.otherNames = StringsOf(others, nullptr);
    return listing;
}

void AddWhenListed(int folderFd, const struct dirent* entry, const FilePattern& pattern,
                   FolderListing& listing, const NameSink* everyName) {
    const bool file = IsListedFile(folderFd, entry);
    if (!file && !everyName) return;
    std::optional<QString> name = DecodeEntryName(entry->d_name);
    if (name && everyName) (*everyName)(*name);
    if (!file) return;
    if (!name) {
        // Matched as the user would read it, with the bad bytes as U+FFFD.
        if (pattern.Matches(QString::fromUtf8(entry->d_name)))
            listing.skipped.append(QByteArray(entry->d_name));
    } else if (pattern.Matches(*name)) {
        listing.names.append(std::move(*name));
        if (listing.keepInodes) listing.inodes.push_back(entry->d_ino);
    }
}

FolderListing ListMatchingFiles(const FolderHandle& folder, const FilePattern& pattern,
                                const NameSink* everyName, bool keepInodes) {
    FolderListing listing;
    listing.keepInodes = keepInodes;
    FolderReader reader(folder);
    while (const struct dirent* entry = reader.Next())
        AddWhenListed(folder.Fd(), entry, pattern, listing, everyName);
    if (reader.Error() != 0) {
        listing.error = QString::fromLocal8Bit(std::strerror(reader.Error()));
        listing.names.clear();
        listing.skipped.clear();
        listing.inodes.clear();
        return listing;
    }
    SortByName(listing.names, listing.keepInodes ? &listing.inodes : nullptr);
    return listing;
}

QStringList ListMatchingFiles(const QString& folder, const FilePattern& pattern, QString* error) {
    if (error) error->clear();
    int code = 0;
    const FolderHandle handle = FolderHandle::Open(folder, &code);
    if (!handle.IsOpen()) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(code));
        return {};
    }
    FolderListing listing = ListMatchingFiles(handle, pattern);
    if (error) *error = listing.error;
    return std::move(listing.names);
}

FileFilter::FileFilter(const QString& folder, const QString& pattern)
    : folder_(folder), pattern_(pattern) {
    Refresh();
}

void FileFilter::SetFolder(const QString& folder) {
    folder_ = folder;
    Refresh();
}

void FileFilter::SetPattern(const QString& pattern) {
    pattern_ = FilePattern(pattern);
    Refresh();
}

void FileFilter::Refresh() {
    names_.clear();
    skipped_.clear();
    error_.clear();
    handle_ = FolderHandle();
    if (folder_.isEmpty()) return;
    int code = 0;
    FolderHandle handle = FolderHandle::Open(folder_, &code);
    if (!handle.IsOpen()) {
        error_ = QString::fromLocal8Bit(std::strerror(code));
        return;
    }
    FolderListing listing = ListMatchingFiles(handle, pattern_);
    names_ = std::move(listing.names);
    skipped_ = std::move(listing.skipped);
    error_ = std::move(listing.error);
    if (error_.isEmpty()) handle_ = std::move(handle);
}

}  // namespace quillon
