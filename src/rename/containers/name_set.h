#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillon {

// A set of exact names, held compactly: the names lie back to back in large
// blocks, one byte per character when every character of the name fits in
// one (Latin-1), two otherwise, and an open-addressing table of their offsets
// finds them. No name has an allocation of its own, so a folder of a million
// files costs a few dozen bytes per name.
//
// The table is made of buckets of one cache line each (the hash tags and
// offsets of twelve names side by side), so a look-up reads one line of the
// table and, when a tag matches, the name. Removed names give their space
// back three ways: the next name takes a removed name's place when it fits
// there (a run removes a file's old name and adds its new one); a block
// whose names are all removed is freed at once (a run over a listing stored
// in its order empties the blocks one after another); and what is left is
// taken back, in place, once it outgrows a quarter of the live names'.
class NameSet {
  public:
    NameSet() = default;
    NameSet(NameSet&&) noexcept = default;
    NameSet& operator=(NameSet&&) noexcept = default;

    bool Contains(QStringView name) const;
    // False when the name was there already.
    bool Insert(QStringView name);
    // False when the name was not there.
    bool Remove(QStringView name);
    // Fetches the place where the name would be into the cache, for a
    // look-up of it a little later.
    void Prefetch(QStringView name) const;
    // Every name of the list, as Insert would add them one by one. For a
    // large listing: the names are stored first and then placed in the
    // table a stretch of it at a time, rather than each at a random place.
    void InsertMany(const QStringList& names);
    // Room for `count` names in all, so filling the set with a listing of a
    // known size does not grow the table step by step.
    void Reserve(qsizetype count);

    qsizetype Size() const { return live_; }
    // Every live name, or at most `most` of them when it is not negative.
    QStringList Names(qsizetype most = -1) const;

  private:
    struct Key;
    static constexpr int kSlotsPerBucket = 12;
    // Offsets: 0 free, 1 removed, else the entry's offset + 2. A tag is the
    // top byte of its name's hash.
    struct alignas(64) Bucket {
        std::uint8_t tags[kSlotsPerBucket] = {};
        std::uint32_t offsets[kSlotsPerBucket] = {};
    };
    // The buckets, zeroed. A large table lies in huge pages where the system
    // offers them: its look-ups go all over it, and with small pages nearly
    // each one would also miss the address cache.
    class BucketTable {
      public:
        BucketTable() = default;
        BucketTable(BucketTable&& other) noexcept { *this = std::move(other); }
        BucketTable& operator=(BucketTable&& other) noexcept;
        ~BucketTable() { Release(); }
        void Allocate(std::size_t count);  // the old buckets go first
        void Release();
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        Bucket& operator[](std::size_t i) { return buckets_[i]; }
        const Bucket& operator[](std::size_t i) const { return buckets_[i]; }

      private:
        Bucket* buckets_ = nullptr;
        std::size_t count_ = 0;
    };
    struct Place {
        std::size_t bucket;
        int slot;
    };
    static void WriteEntry(char* at, const Key& key, bool longLength);
    char* EntryAt(std::uint32_t offset) const;
    std::uint32_t Store(const Key& key);
    bool Equals(std::uint32_t offset, const Key& key) const;
    // The place holding the key, or the place where it would go.
    Place Find(const Key& key, bool* found) const;
    std::size_t BucketOf(std::size_t hash) const;
    void PutInTable(std::size_t hash, std::uint32_t offset);
    void PrefetchBucketOf(std::uint32_t offset) const;
    bool SameEntries(std::uint32_t a, std::uint32_t b) const;
    // Places a stored entry, or marks it removed when its name is there.
    void PlaceStored(std::size_t hash, std::uint32_t offset);
    // A fresh table of `bucketCount` buckets for the live names, the space of
    // removed names taken back first when `compact` is set.
    void Rebuild(std::size_t bucketCount, bool compact);
    void CompactInPlace();
    void CopyToFreshBlocks();
    // Room for `size` more bytes in the last block, grown while it is the
    // set's small first one; false when a new block is needed.
    bool RoomInLastBlock(std::size_t size);

    // Entries: a 2-byte header (bit 15 set for two bytes per character, bit
    // 14 once removed, the rest the length, 0x3fff meaning a 4-byte length
    // follows), then the characters. Offsets count from the first block.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::uint32_t> blockUsed_;
    std::uint32_t used_ = 0;  // bytes used in the last block
    // The last block's size. Only a set's one block may be smaller than a
    // full block: it starts small and grows to full before a second one is
    // added, so the many small folders of a tree take no full block each.
    std::uint32_t lastCapacity_ = 0;
    bool spanning_ = false;  // a name larger than a block is stored
    BucketTable buckets_;
    std::vector<std::uint32_t> blockLive_;  // live names in each block
    // The entry removed last, while its space is free: the next name that
    // fits takes it (a run removes a file's old name, then adds its new one).
    std::uint32_t lastRemoved_ = 0;
    std::uint32_t lastRemovedSize_ = 0;  // 0 when there is none
    qsizetype live_ = 0;
    qsizetype removedSlots_ = 0;
    std::uint64_t liveBytes_ = 0;
    std::uint64_t deadBytes_ = 0;
};

}  // namespace quillon
