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
// files costs a few dozen bytes per name. The space of removed names is
// taken back once it outgrows half of the live names'.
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

    qsizetype Size() const { return live_; }
    // Every live name, or at most `most` of them when it is not negative.
    QStringList Names(qsizetype most = -1) const;

  private:
    struct Key;
    static void WriteEntry(char* at, const Key& key, bool longLength);
    std::uint32_t Store(const Key& key);
    bool Equals(std::uint32_t offset, const Key& key) const;
    // The slot holding the key, or the slot where it would go.
    std::size_t Find(const Key& key, bool* found) const;
    void Rebuild(std::size_t slotCount);

    // Entries: a 2-byte header (bit 15 set for two bytes per character, bit
    // 14 once removed, the rest the length, 0x3fff meaning a 4-byte length
    // follows), then the characters. Offsets count from the first block.
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<std::uint32_t> blockUsed_;
    std::uint32_t used_ = 0;            // bytes used in the last block
    std::vector<std::uint32_t> slots_;  // 0 free, 1 removed, else offset + 2
    std::vector<std::uint8_t> tags_;    // beside each slot: the top of its name's hash
    qsizetype live_ = 0;
    qsizetype removedSlots_ = 0;
    std::uint64_t liveBytes_ = 0;
    std::uint64_t deadBytes_ = 0;
};

}  // namespace quillon
