#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quillon {

// Byte strings laid out back to back in one block made ahead, each followed
// by a NUL as every string's bytes are. Each string holds a reference to
// the block, as any implicitly shared string does: a copy keeps the block
// alive, and a change to one copies it first. Many strings read at once (a
// journal's paths) then cost one allocation rather than one each, and are
// given back at once.
class BytesInOneBlock {
  public:
    // Room for strings of `room` bytes in all, their NULs included.
    explicit BytesInOneBlock(qsizetype room);

    // `bytes` as a string in the block; a string of its own once the block
    // is full.
    QByteArray Add(QByteArrayView bytes);

  private:
    QByteArray block_;
    char* free_ = nullptr;
    char* end_ = nullptr;
};

}  // namespace quillon
