/*
 * Stores a set of file names as an open-addressing hash table over packed name storage. Each name
 * is written once into 64 KiB blocks as a small header (wide flag, dead flag, length) followed by
 * its characters; a table slot holds the name's offset plus 2, keeping 0 for free and 1 for
 * removed, and tags_ holds each slot's top hash byte. Insert and Remove keep the load and the dead
 * bytes in bounds by calling Rebuild, which copies the live names into fresh blocks and a fresh
 * table.
 */
#include "rename/name_set.h"

#include <algorithm>

#include <QHashFunctions>
#include <cstring>
#include <string>

namespace quillon {
namespace {

// One block; an offset is the block number times this plus the place in the block.
constexpr std::uint32_t kBlockSize = 1u << 16;
constexpr std::uint32_t kFree = 0;
constexpr std::uint32_t kRemoved = 1;
// Header word: bit 15 marks UTF-16 characters, bit 14 a removed entry, and the low 14 bits the
// length, where the all-ones value 0x3fff means a 4-byte length follows.
constexpr std::uint16_t kWide = 0x8000;
constexpr std::uint16_t kDead = 0x4000;
constexpr std::uint16_t kLongLength = 0x3fff;
// A power of two, as is every table size after it: Find masks the hash with the size minus one.
constexpr std::size_t kFirstSlots = 16;

std::size_t HashBytes(const char* bytes, std::size_t size) {
    return qHashBits(bytes, size, 0);
}

// The top bits of a hash, kept beside each slot: most slots a search passes
// are told apart without reading their names.
std::uint8_t TagOf(std::size_t hash) {
    return static_cast<std::uint8_t>(hash >> (sizeof(std::size_t) * 8 - 8));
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
    std::string narrowCopy;

    explicit Key(QStringView name) : length(name.size()) {
        for (const QChar c : name) {
            if (c.unicode() > 0xff) {
                wide = true;
                break;
            }
        }
        // Any character above 0xff makes the whole name wide, its UTF-16 bytes used in place, so a
        // wide Key points into `name` and lives only as long as that data; otherwise the
        // characters are copied one byte each into narrowCopy.
        if (wide) {
            bytes = reinterpret_cast<const char*>(name.utf16());
            byteCount = static_cast<std::size_t>(length) * 2;
        } else {
            narrowCopy.resize(static_cast<std::size_t>(length));
            for (qsizetype i = 0; i < length; ++i)
                narrowCopy[static_cast<std::size_t>(i)] = static_cast<char>(name[i].unicode());
            bytes = narrowCopy.data();
            byteCount = narrowCopy.size();
        }
        // The wide flag is folded into the hash as well as kept, and Equals compares it too.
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

// Entries are packed with no alignment, so the header is read with memcpy. headerSize is 2, or 6
// with the long length.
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
    // Narrow entries are Latin-1, one byte per character; wide ones copy their UTF-16 bytes
    // straight in.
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
        // Stops at each block's used count, so the unused end of a block, left when the next name
        // did not fit, is never read.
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
    // Only the header changes; the bytes stay until Rebuild.
    word |= kDead;
    std::memcpy(at, &word, 2);
}

}  // namespace

void NameSet::WriteEntry(char* at, const Key& key, bool longLength) {
    // With longLength the length bits are all ones and the true length follows in 4 bytes: a name
    // of 20000 characters takes the long form, one of 100 the short.
    const auto word = static_cast<std::uint16_t>((key.wide ? kWide : 0) |
                                                 (longLength ? kLongLength : key.length));
    std::memcpy(at, &word, 2);
    if (longLength) {
        const auto length = static_cast<std::uint32_t>(key.length);
        std::memcpy(at + 2, &length, 4);
    }
    std::memcpy(at + (longLength ? 6 : 2), key.bytes, key.byteCount);
}

std::uint32_t NameSet::Store(const Key& key) {
    const bool longLength = key.length >= kLongLength;
    const std::size_t headerSize = longLength ? 6 : 2;
    const std::size_t size = headerSize + key.byteCount;
    // used_ counts the bytes used in the last block; a name that does not fit in its rest opens a
    // new block, and the rest stays unused.
    if (blocks_.empty() || used_ + size > kBlockSize) {
        // A name larger than a block gets a block of its own, spanning as
        // many block numbers as it needs; nothing else goes into it.
        const std::size_t spans = (size + kBlockSize - 1) / kBlockSize;
        blocks_.push_back(std::make_unique<char[]>(spans * kBlockSize));
        blockUsed_.push_back(0);
        for (std::size_t i = 1; i < spans; ++i) {
            blocks_.emplace_back();
            blockUsed_.push_back(0);
        }
        used_ = spans > 1 ? kBlockSize : 0;
        if (spans > 1) {
            const std::size_t first = blocks_.size() - spans;
            WriteEntry(blocks_[first].get(), key, longLength);
            blockUsed_[first] = size;
            liveBytes_ += size;
            return static_cast<std::uint32_t>(first * kBlockSize);
        }
    }
    // Block number times kBlockSize plus used_: byte 100 of block 2 gives offset 131172.
    const auto offset = static_cast<std::uint32_t>((blocks_.size() - 1) * kBlockSize + used_);
    WriteEntry(blocks_.back().get() + used_, key, longLength);
    used_ += static_cast<std::uint32_t>(size);
    blockUsed_.back() = used_;
    liveBytes_ += size;
    return offset;
}

bool NameSet::Equals(std::uint32_t offset, const Key& key) const {
    const char* at = blocks_[offset / kBlockSize].get() + offset % kBlockSize;
    const Header header = ReadHeader(at);
    // Wide flag and length are compared before the bytes, so names of another length never reach
    // memcmp.
    return header.wide == key.wide && header.length == static_cast<std::size_t>(key.length) &&
           std::memcmp(at + header.headerSize, key.bytes, key.byteCount) == 0;
}

// Linear probing from the hash's low bits; a slot's name is read only when its tag matches. A
// missing name answers the first removed slot passed, so Insert reuses it, or else the free slot
// that ended the search; Insert's load limit leaves free slots to end each search.
std::size_t NameSet::Find(const Key& key, bool* found) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint8_t tag = TagOf(key.hash);
    std::size_t reuse = slots_.size();
    for (std::size_t i = key.hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t slot = slots_[i];
        if (slot == kFree) {
            *found = false;
            return reuse != slots_.size() ? reuse : i;
        }
        if (slot == kRemoved) {
            if (reuse == slots_.size()) reuse = i;
        } else if (tags_[i] == tag && Equals(slot - 2, key)) {
            *found = true;
            return i;
        }
    }
}

bool NameSet::Contains(QStringView name) const {
    // live_ of 0 also covers a table never built, where Find would have no slot to look at.
    if (live_ == 0) return false;
    bool found = false;
    Find(Key(name), &found);
    return found;
}

bool NameSet::Insert(QStringView name) {
    const Key key(name);
    // The table is made on the first insert.
    if (slots_.empty()) {
        slots_.assign(kFirstSlots, kFree);
        tags_.assign(kFirstSlots, 0);
    }
    bool found = false;
    std::size_t at = Find(key, &found);
    if (found) return false;
    // At most seven in ten slots in use, removed ones counted: the probes
    // stay short.
    if ((live_ + removedSlots_ + 1) * 10 > static_cast<qsizetype>(slots_.size()) * 7) {
        std::size_t count = slots_.size();
        while ((live_ + 1) * 10 > static_cast<qsizetype>(count) * 4) count *= 2;
        Rebuild(count);
        // Rebuild moved every slot, so the place is found again.
        at = Find(key, &found);
    }
    if (slots_[at] == kRemoved) --removedSlots_;
    // Offset plus 2, so no stored offset equals kFree or kRemoved.
    slots_[at] = Store(key) + 2;
    tags_[at] = TagOf(key.hash);
    ++live_;
    return true;
}

bool NameSet::Remove(QStringView name) {
    if (live_ == 0) return false;
    const Key key(name);
    bool found = false;
    const std::size_t at = Find(key, &found);
    if (!found) return false;
    const std::uint32_t offset = slots_[at] - 2;
    char* entry = blocks_[offset / kBlockSize].get() + offset % kBlockSize;
    const std::uint64_t size = ReadHeader(entry).EntrySize();
    MarkDead(entry);
    liveBytes_ -= size;
    deadBytes_ += size;
    slots_[at] = kRemoved;
    ++removedSlots_;
    --live_;
    // Compacts at the same table size once the dead bytes exceed a block and are more than half
    // the live bytes: 70000 dead beside 40000 live qualifies, as 70000 > 65536 and 140000 > 40000.
    if (deadBytes_ > kBlockSize && deadBytes_ * 2 > liveBytes_) Rebuild(slots_.size());
    return true;
}

// Copies the live names into fresh blocks and a fresh table: removed names
// give their space back, and the table loses its removed slots. The old
// blocks are read in order, not by the table's random order.
void NameSet::Rebuild(std::size_t slotCount) {
    // The old blocks are moved out first, because Store writes into blocks_; they stay alive until
    // the end, since each new key points into them.
    std::vector<std::unique_ptr<char[]>> oldBlocks = std::move(blocks_);
    const std::vector<std::uint32_t> oldUsed = std::move(blockUsed_);
    blocks_.clear();
    blockUsed_.clear();
    used_ = 0;
    liveBytes_ = 0;
    deadBytes_ = 0;
    removedSlots_ = 0;
    slots_.assign(slotCount, kFree);
    tags_.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    ForEachEntry(oldBlocks, oldUsed, [&](const char* at, const Header& header) {
        if (header.dead) return;
        // The key is filled straight from the stored entry instead of from a string, so narrowCopy
        // stays unused; the hash must match the formula in Key's constructor, or names placed here
        // would not be found.
        Key key{QStringView()};
        key.wide = header.wide;
        key.length = static_cast<qsizetype>(header.length);
        key.bytes = at + header.headerSize;
        key.byteCount = header.ByteCount();
        key.hash = HashBytes(key.bytes, key.byteCount) ^ (key.wide ? 1 : 0);
        std::size_t i = key.hash & mask;
        while (slots_[i] != kFree) i = (i + 1) & mask;
        slots_[i] = Store(key) + 2;
        tags_[i] = TagOf(key.hash);
    });
}

// Names come in storage order, not hash order, skipping removed ones; a negative `most` means all.
QStringList NameSet::Names(qsizetype most) const {
    QStringList names;
    names.reserve(most < 0 ? live_ : std::min<qsizetype>(most, live_));
    ForEachEntry(blocks_, blockUsed_, [&](const char* at, const Header& header) {
        if (!header.dead && (most < 0 || names.size() < most)) names.append(NameFrom(at));
    });
    return names;
}

}  // namespace quillon
