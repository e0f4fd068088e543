#include "rename/containers/name_set.h"

#include <QHashFunctions>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "rename/containers/large_memory.h"

namespace quillon {
namespace {

constexpr std::uint32_t kBlockSize = 1u << 16;
// A set's first block starts at this size and doubles up to a full block.
constexpr std::uint32_t kFirstBlockSize = 256;
constexpr std::uint32_t kFree = 0;
constexpr std::uint32_t kRemoved = 1;
constexpr std::uint16_t kWide = 0x8000;
constexpr std::uint16_t kDead = 0x4000;
constexpr std::uint16_t kLongLength = 0x3fff;
// Names stored without a copy on the heap when they are this short.
constexpr qsizetype kInlineKey = 256;

// Live names and removed slots together fill at most seven in eight slots;
// a table made afresh is filled to about seven in ten (a reserved one) or
// one in two (one that grows as names come).
constexpr double kMostFilled = 0.875;
constexpr double kFilledWhenReserved = 0.7;
constexpr double kFilledWhenGrown = 0.5;

std::size_t HashBytes(const char* bytes, std::size_t size) {
    return qHashBits(bytes, size, 0);
}

// The top bits of a hash, kept beside each slot: most slots a search passes
// are told apart without reading their names.
std::uint8_t TagOf(std::size_t hash) {
    return static_cast<std::uint8_t>(hash >> (sizeof(std::size_t) * 8 - 8));
}

std::size_t BucketsFor(qsizetype names, double filled, int slotsPerBucket) {
    const auto slots = static_cast<std::size_t>(static_cast<double>(names) / filled) + 1;
    return std::max<std::size_t>(1, (slots + slotsPerBucket - 1) / slotsPerBucket);
}

}  // namespace

// A name in its stored form: one byte per character when every character
// fits, so each name has exactly one form and one hash.
struct NameSet::Key {
    bool wide = false;
    qsizetype length = 0;  // characters
    const char* bytes = nullptr;
    std::size_t byteCount = 0;
    std::size_t hash = 0;
    char inlineCopy[kInlineKey];
    std::string narrowCopy;

    Key() = default;
    explicit Key(QStringView name) : length(name.size()) {
        const char16_t* units = name.utf16();
        for (qsizetype i = 0; i < length; ++i) {
            if (units[i] > 0xff) {
                wide = true;
                break;
            }
        }
        if (wide) {
            bytes = reinterpret_cast<const char*>(units);
            byteCount = static_cast<std::size_t>(length) * 2;
        } else {
            char* out = inlineCopy;
            if (length > kInlineKey) {
                narrowCopy.resize(static_cast<std::size_t>(length));
                out = narrowCopy.data();
            }
            for (qsizetype i = 0; i < length; ++i) out[i] = static_cast<char>(units[i]);
            bytes = out;
            byteCount = static_cast<std::size_t>(length);
        }
        hash = HashBytes(bytes, byteCount) ^ (wide ? 1 : 0);
    }
};

namespace {

struct Header {
    bool wide;
    bool dead;
    std::size_t length;
    std::size_t headerSize;
    std::size_t ByteCount() const { return length * (wide ? 2 : 1); }
    std::size_t EntrySize() const { return headerSize + ByteCount(); }
};

Header ReadHeader(const char* at) {
    std::uint16_t word;
    std::memcpy(&word, at, 2);
    const bool wide = (word & kWide) != 0;
    const bool dead = (word & kDead) != 0;
    const std::uint16_t shortLength = word & kLongLength;
    if (shortLength != kLongLength) return {wide, dead, shortLength, 2};
    std::uint32_t length;
    std::memcpy(&length, at + 2, 4);
    return {wide, dead, length, 6};
}

QString NameFrom(const char* at) {
    const Header header = ReadHeader(at);
    const char* chars = at + header.headerSize;
    if (!header.wide) return QString::fromLatin1(chars, static_cast<qsizetype>(header.length));
    QString name(static_cast<qsizetype>(header.length), Qt::Uninitialized);
    std::memcpy(name.data(), chars, header.ByteCount());
    return name;
}

// Every entry of the blocks, removed ones too, in the order they were stored.
template <typename Visit>
void ForEachEntry(const std::vector<std::unique_ptr<char[]>>& blocks,
                  const std::vector<std::uint32_t>& used, Visit visit) {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        if (!blocks[b]) continue;  // the tail of a name larger than a block
        const char* at = blocks[b].get();
        const char* end = at + used[b];
        while (at < end) {
            const Header header = ReadHeader(at);
            visit(at, header);
            at += header.EntrySize();
        }
    }
}

void MarkDead(char* at) {
    std::uint16_t word;
    std::memcpy(&word, at, 2);
    word |= kDead;
    std::memcpy(at, &word, 2);
}

}  // namespace

void NameSet::WriteEntry(char* at, const Key& key, bool longLength) {
    const auto word = static_cast<std::uint16_t>((key.wide ? kWide : 0) |
                                                 (longLength ? kLongLength : key.length));
    std::memcpy(at, &word, 2);
    if (longLength) {
        const auto length = static_cast<std::uint32_t>(key.length);
        std::memcpy(at + 2, &length, 4);
    }
    std::memcpy(at + (longLength ? 6 : 2), key.bytes, key.byteCount);
}

char* NameSet::EntryAt(std::uint32_t offset) const {
    return blocks_[offset / kBlockSize].get() + offset % kBlockSize;
}

std::uint32_t NameSet::Store(const Key& key) {
    const bool longLength = key.length >= kLongLength;
    const std::size_t headerSize = longLength ? 6 : 2;
    const std::size_t size = headerSize + key.byteCount;
    // The space of the name removed last, when the name fills it or leaves
    // room for the header of a removed remainder.
    if (lastRemovedSize_ != 0 && !longLength &&
        (size == lastRemovedSize_ || size + 2 <= lastRemovedSize_)) {
        const std::uint32_t offset = lastRemoved_;
        char* at = EntryAt(offset);
        WriteEntry(at, key, false);
        if (const std::size_t rest = lastRemovedSize_ - size) {
            const auto word = static_cast<std::uint16_t>(kDead | (rest - 2));
            std::memcpy(at + size, &word, 2);
        }
        lastRemovedSize_ = 0;
        deadBytes_ -= size;
        liveBytes_ += size;
        ++blockLive_[offset / kBlockSize];
        return offset;
    }
    if (!RoomInLastBlock(size)) {
        // A name larger than a block gets a block of its own, spanning as
        // many block numbers as it needs; nothing else goes into it.
        const std::size_t spans = (size + kBlockSize - 1) / kBlockSize;
        const bool first = blocks_.empty();
        const std::size_t capacity =
            first && spans == 1 ? std::max<std::size_t>(kFirstBlockSize, size) : spans * kBlockSize;
        blocks_.push_back(std::make_unique<char[]>(capacity));
        lastCapacity_ = static_cast<std::uint32_t>(std::min<std::size_t>(capacity, kBlockSize));
        blockUsed_.push_back(0);
        blockLive_.push_back(0);
        for (std::size_t i = 1; i < spans; ++i) {
            blocks_.emplace_back();
            blockUsed_.push_back(0);
            blockLive_.push_back(0);
        }
        used_ = spans > 1 ? kBlockSize : 0;
        if (spans > 1) {
            spanning_ = true;
            const std::size_t first = blocks_.size() - spans;
            WriteEntry(blocks_[first].get(), key, longLength);
            blockUsed_[first] = size;
            ++blockLive_[first];
            liveBytes_ += size;
            return static_cast<std::uint32_t>(first * kBlockSize);
        }
    }
    const auto offset = static_cast<std::uint32_t>((blocks_.size() - 1) * kBlockSize + used_);
    WriteEntry(blocks_.back().get() + used_, key, longLength);
    used_ += static_cast<std::uint32_t>(size);
    blockUsed_.back() = used_;
    ++blockLive_.back();
    liveBytes_ += size;
    return offset;
}

bool NameSet::RoomInLastBlock(std::size_t size) {
    if (blocks_.empty() || !blocks_.back()) return false;
    if (used_ + size <= lastCapacity_) return true;
    if (lastCapacity_ >= kBlockSize) return false;
    // The small first block grows by doubling; entries keep their offsets,
    // which count from its start. It reaches full size before another
    // block follows it, so every block but the last is always full.
    std::size_t capacity = lastCapacity_;
    while (capacity < used_ + size && capacity < kBlockSize) capacity *= 2;
    capacity = std::min<std::size_t>(capacity, kBlockSize);
    auto grown = std::make_unique<char[]>(capacity);
    std::memcpy(grown.get(), blocks_.back().get(), used_);
    blocks_.back() = std::move(grown);
    lastCapacity_ = static_cast<std::uint32_t>(capacity);
    return used_ + size <= lastCapacity_;
}

NameSet::BucketTable& NameSet::BucketTable::operator=(BucketTable&& other) noexcept {
    if (this != &other) {
        Release();
        std::swap(buckets_, other.buckets_);
        std::swap(count_, other.count_);
    }
    return *this;
}

void NameSet::BucketTable::Allocate(std::size_t count) {
    Release();
    if (count == 0) return;
    void* memory = AllocateLarge(count * sizeof(Bucket));
    buckets_ = static_cast<Bucket*>(memory);
    for (std::size_t i = 0; i < count; ++i) new (&buckets_[i]) Bucket;
    count_ = count;
}

void NameSet::BucketTable::Release() {
    ReleaseLarge(buckets_, count_ * sizeof(Bucket));
    buckets_ = nullptr;
    count_ = 0;
}

bool NameSet::Equals(std::uint32_t offset, const Key& key) const {
    const char* at = EntryAt(offset);
    const Header header = ReadHeader(at);
    return header.wide == key.wide && header.length == static_cast<std::size_t>(key.length) &&
           std::memcmp(at + header.headerSize, key.bytes, key.byteCount) == 0;
}

std::size_t NameSet::BucketOf(std::size_t hash) const {
    // The low 32 bits scaled to the bucket count: any count works, so the
    // table is sized to the names rather than to a power of two.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash & 0xffffffffu) *
                                     static_cast<std::uint64_t>(buckets_.size())) >>
                                    32);
}

NameSet::Place NameSet::Find(const Key& key, bool* found) const {
    const std::uint8_t tag = TagOf(key.hash);
    const std::size_t none = buckets_.size();
    Place place{none, 0};
    for (std::size_t b = BucketOf(key.hash);; b = b + 1 == buckets_.size() ? 0 : b + 1) {
        const Bucket& bucket = buckets_[b];
        bool hasFree = false;
        for (int s = 0; s < kSlotsPerBucket; ++s) {
            const std::uint32_t slot = bucket.offsets[s];
            if (slot == kFree || slot == kRemoved) {
                hasFree = hasFree || slot == kFree;
                if (place.bucket == none) place = {b, s};
            } else if (bucket.tags[s] == tag && Equals(slot - 2, key)) {
                *found = true;
                return {b, s};
            }
        }
        // A bucket with a free slot was never full: no name went on past it.
        if (hasFree) {
            *found = false;
            return place;
        }
    }
}

bool NameSet::Contains(QStringView name) const {
    if (live_ == 0) return false;
    bool found = false;
    Find(Key(name), &found);
    return found;
}

void NameSet::Reserve(qsizetype count) {
    if (count <= live_) return;
    const std::size_t wanted = BucketsFor(count, kFilledWhenReserved, kSlotsPerBucket);
    if (wanted > buckets_.size()) Rebuild(wanted, false);
}

void NameSet::InsertMany(const QStringList& names) {
    if (names.isEmpty()) return;
    const qsizetype most = live_ + names.size();
    const double slots = static_cast<double>(buckets_.size() * kSlotsPerBucket);
    if (static_cast<double>(most + removedSlots_) > slots * kMostFilled) {
        Rebuild(std::max(buckets_.size(), BucketsFor(most, kFilledWhenReserved, kSlotsPerBucket)),
                false);
    }
    lastRemovedSize_ = 0;  // the names go one after another
    const std::size_t firstBlock = blocks_.empty() ? 0 : blocks_.size() - 1;
    const std::uint32_t firstUsed = blocks_.empty() ? 0 : blockUsed_.back();
    // Stretches of the table a few kilobytes long: the names of one
    // stretch are placed while its lines stay in the cache.
    const std::size_t stretches = std::min<std::size_t>(1024, buckets_.size());
    const auto stretchOf = [&](std::size_t hash) {
        return BucketOf(hash) * stretches / buckets_.size();
    };
    std::vector<std::uint32_t> starts(stretches + 1, 0);
    for (const QString& name : names) {
        const Key key(name);
        Store(key);
        ++starts[stretchOf(key.hash) + 1];
    }
    for (std::size_t i = 1; i <= stretches; ++i) starts[i] += starts[i - 1];
    struct Stored {
        std::uint32_t hashLow;
        std::uint32_t hashHigh;
        std::uint32_t offset;
    };
    std::vector<Stored, LargeMemoryAllocator<Stored>> sorted(
        static_cast<std::size_t>(names.size()));
    for (std::size_t b = firstBlock; b < blocks_.size(); ++b) {
        if (!blocks_[b]) continue;
        const char* first = blocks_[b].get();
        const char* at = first + (b == firstBlock ? firstUsed : 0);
        const char* end = first + blockUsed_[b];
        while (at < end) {
            const Header header = ReadHeader(at);
            const std::size_t hash =
                HashBytes(at + header.headerSize, header.ByteCount()) ^ (header.wide ? 1 : 0);
            const auto offset = static_cast<std::uint32_t>(b * kBlockSize + (at - first));
            sorted[starts[stretchOf(hash)]++] = {
                static_cast<std::uint32_t>(hash),
                static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32), offset};
            at += header.EntrySize();
        }
    }
    for (const Stored& stored : sorted) {
        PlaceStored(static_cast<std::size_t>(static_cast<std::uint64_t>(stored.hashHigh) << 32 |
                                             stored.hashLow),
                    stored.offset);
    }
}

bool NameSet::SameEntries(std::uint32_t a, std::uint32_t b) const {
    const char* x = EntryAt(a);
    const char* y = EntryAt(b);
    const Header hx = ReadHeader(x);
    const Header hy = ReadHeader(y);
    return hx.wide == hy.wide && hx.length == hy.length &&
           std::memcmp(x + hx.headerSize, y + hy.headerSize, hx.ByteCount()) == 0;
}

void NameSet::PlaceStored(std::size_t hash, std::uint32_t offset) {
    const std::uint8_t tag = TagOf(hash);
    const std::size_t none = buckets_.size();
    Place place{none, 0};
    for (std::size_t b = BucketOf(hash);; b = b + 1 == buckets_.size() ? 0 : b + 1) {
        const Bucket& bucket = buckets_[b];
        bool hasFree = false;
        for (int s = 0; s < kSlotsPerBucket; ++s) {
            const std::uint32_t slot = bucket.offsets[s];
            if (slot == kFree || slot == kRemoved) {
                hasFree = hasFree || slot == kFree;
                if (place.bucket == none) place = {b, s};
            } else if (bucket.tags[s] == tag && SameEntries(slot - 2, offset)) {
                // There already: the stored copy goes.
                char* entry = EntryAt(offset);
                const std::size_t size = ReadHeader(entry).EntrySize();
                MarkDead(entry);
                liveBytes_ -= size;
                deadBytes_ += size;
                --blockLive_[offset / kBlockSize];
                return;
            }
        }
        if (hasFree) break;
    }
    Bucket& bucket = buckets_[place.bucket];
    if (bucket.offsets[place.slot] == kRemoved) --removedSlots_;
    bucket.offsets[place.slot] = offset + 2;
    bucket.tags[place.slot] = tag;
    ++live_;
}

bool NameSet::Insert(QStringView name) {
    const Key key(name);
    if (buckets_.empty()) buckets_.Allocate(1);
    bool found = false;
    Place at = Find(key, &found);
    if (found) return false;
    const double slots = static_cast<double>(buckets_.size() * kSlotsPerBucket);
    if (static_cast<double>(live_ + removedSlots_ + 1) > slots * kMostFilled) {
        // Removed slots alone make the table full: it is made afresh at its
        // size. Live names do: it grows.
        std::size_t count = buckets_.size();
        if (static_cast<double>(live_ + 1) > slots * kFilledWhenReserved)
            count = BucketsFor(live_ + 1, kFilledWhenGrown, kSlotsPerBucket);
        Rebuild(count, false);
        at = Find(key, &found);
    }
    Bucket& bucket = buckets_[at.bucket];
    if (bucket.offsets[at.slot] == kRemoved) --removedSlots_;
    bucket.offsets[at.slot] = Store(key) + 2;
    bucket.tags[at.slot] = TagOf(key.hash);
    ++live_;
    return true;
}

bool NameSet::Remove(QStringView name) {
    if (live_ == 0) return false;
    const Key key(name);
    bool found = false;
    const Place at = Find(key, &found);
    if (!found) return false;
    Bucket& bucket = buckets_[at.bucket];
    const std::uint32_t offset = bucket.offsets[at.slot] - 2;
    char* entry = EntryAt(offset);
    const std::size_t size = ReadHeader(entry).EntrySize();
    MarkDead(entry);
    lastRemoved_ = offset;
    lastRemovedSize_ = static_cast<std::uint32_t>(size);
    liveBytes_ -= size;
    deadBytes_ += size;
    // A bucket that still has a free slot has never been full, so no name
    // was placed past it: the slot can be free again rather than removed.
    const bool neverFull = std::find(std::begin(bucket.offsets), std::end(bucket.offsets), kFree) !=
                           std::end(bucket.offsets);
    bucket.offsets[at.slot] = neverFull ? kFree : kRemoved;
    if (!neverFull) ++removedSlots_;
    --live_;
    const std::size_t block = offset / kBlockSize;
    if (--blockLive_[block] == 0 && block + 1 != blocks_.size()) {
        // Every name of the block is removed, and no name is added to it any
        // more: it goes now, with no sliding.
        deadBytes_ -= blockUsed_[block];
        blocks_[block].reset();
        blockUsed_[block] = 0;
        if (lastRemoved_ / kBlockSize == block) lastRemovedSize_ = 0;
    }
    if (deadBytes_ > kBlockSize && deadBytes_ * 4 > liveBytes_) {
        Rebuild(buckets_.size(), true);
    } else if (blocks_[block] && offset % kBlockSize + size < blockUsed_[block]) {
        PrefetchBucketOf(offset + static_cast<std::uint32_t>(size));
    }
    return true;
}

namespace {

void PrefetchLine(const void* at) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(at);
#else
    Q_UNUSED(at);
#endif
}

}  // namespace

void NameSet::Prefetch(QStringView name) const {
    if (live_ == 0) return;
    PrefetchLine(&buckets_[BucketOf(Key(name).hash)]);
}

// A run over a listing removes the names in the order they were stored:
// the name stored after the one just removed is most likely the next one
// asked for, and its bucket is fetched into the cache meanwhile.
void NameSet::PrefetchBucketOf(std::uint32_t offset) const {
    const char* at = EntryAt(offset);
    const Header header = ReadHeader(at);
    if (header.dead) return;
    const std::size_t hash =
        HashBytes(at + header.headerSize, header.ByteCount()) ^ (header.wide ? 1 : 0);
    PrefetchLine(&buckets_[BucketOf(hash)]);
}

void NameSet::PutInTable(std::size_t hash, std::uint32_t offset) {
    for (std::size_t b = BucketOf(hash);; b = b + 1 == buckets_.size() ? 0 : b + 1) {
        Bucket& bucket = buckets_[b];
        for (int s = 0; s < kSlotsPerBucket; ++s) {
            if (bucket.offsets[s] == kFree) {
                bucket.offsets[s] = offset + 2;
                bucket.tags[s] = TagOf(hash);
                return;
            }
        }
    }
}

// Slides the live names down over the removed ones, block by block in
// order: a name only ever moves to an earlier place, so nothing is
// overwritten before it is moved, and no second copy of the names exists.
void NameSet::CompactInPlace() {
    // Freed blocks first leave the list: every offset changes anyway.
    std::size_t kept = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        if (!blocks_[b]) continue;
        blocks_[kept] = std::move(blocks_[b]);
        blockUsed_[kept] = blockUsed_[b];
        ++kept;
    }
    blocks_.resize(kept);
    blockUsed_.resize(kept);
    blockLive_.assign(kept, 0);
    std::size_t toBlock = 0;
    std::uint32_t toUsed = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const char* at = blocks_[b].get();
        const char* end = at + blockUsed_[b];
        while (at < end) {
            const Header header = ReadHeader(at);
            const std::size_t size = header.EntrySize();
            if (!header.dead) {
                if (toUsed + size > kBlockSize) {
                    blockUsed_[toBlock] = toUsed;
                    ++toBlock;
                    toUsed = 0;
                }
                std::memmove(blocks_[toBlock].get() + toUsed, at, size);
                toUsed += static_cast<std::uint32_t>(size);
                ++blockLive_[toBlock];
            }
            at += size;
        }
    }
    if (blocks_.empty()) {
        used_ = 0;
        return;
    }
    blockUsed_[toBlock] = toUsed;
    blocks_.resize(toBlock + 1);
    blockUsed_.resize(toBlock + 1);
    blockLive_.resize(toBlock + 1);
    used_ = toUsed;
}

// The live names into fresh blocks: for the rare set that holds a name
// larger than a block, which the sliding cannot move.
void NameSet::CopyToFreshBlocks() {
    std::vector<std::unique_ptr<char[]>> oldBlocks = std::move(blocks_);
    const std::vector<std::uint32_t> oldUsed = std::move(blockUsed_);
    blocks_.clear();
    blockUsed_.clear();
    blockLive_.clear();
    used_ = 0;
    liveBytes_ = 0;
    spanning_ = false;
    ForEachEntry(oldBlocks, oldUsed, [&](const char* at, const Header& header) {
        if (header.dead) return;
        Key key;
        key.wide = header.wide;
        key.length = static_cast<qsizetype>(header.length);
        key.bytes = at + header.headerSize;
        key.byteCount = header.ByteCount();
        Store(key);
    });
}

// The table is made afresh from the blocks, read in order rather than in the
// table's random order; the old table goes first, so the two never take
// memory at once.
void NameSet::Rebuild(std::size_t bucketCount, bool compact) {
    buckets_.Release();
    removedSlots_ = 0;
    if (compact) {
        lastRemovedSize_ = 0;
        if (spanning_) {
            CopyToFreshBlocks();
        } else if (!blocks_.empty()) {
            CompactInPlace();
        }
        deadBytes_ = 0;
    }
    buckets_.Allocate(bucketCount);
    std::uint64_t blockStart = 0;
    for (std::size_t b = 0; b < blocks_.size(); ++b, blockStart += kBlockSize) {
        if (!blocks_[b]) continue;
        const char* first = blocks_[b].get();
        const char* at = first;
        const char* end = first + blockUsed_[b];
        while (at < end) {
            const Header header = ReadHeader(at);
            if (!header.dead) {
                const char* bytes = at + header.headerSize;
                const std::size_t hash =
                    HashBytes(bytes, header.ByteCount()) ^ (header.wide ? 1 : 0);
                PutInTable(hash, static_cast<std::uint32_t>(blockStart + (at - first)));
            }
            at += header.EntrySize();
        }
    }
}

QStringList NameSet::Names(qsizetype most) const {
    QStringList names;
    names.reserve(most < 0 ? live_ : std::min<qsizetype>(most, live_));
    ForEachEntry(blocks_, blockUsed_, [&](const char* at, const Header& header) {
        if (!header.dead && (most < 0 || names.size() < most)) names.append(NameFrom(at));
    });
    return names;
}

}  // namespace quillon
