#pragma once

#include <QByteArrayView>

namespace quillon {

// Follows a byte stream piece by piece and tells whether all of it is
// well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF)
// and whether it holds any character beyond ASCII.
class Utf8Check {
  public:
    void Feed(QByteArrayView bytes);

    // Valid so far, with no sequence left open.
    bool IsValid() const { return valid_ && pending_ == 0; }
    bool HasNonAscii() const { return nonAscii_; }

  private:
    bool valid_ = true;
    bool nonAscii_ = false;
    int pending_ = 0;           // continuation bytes still expected
    unsigned char low_ = 0x80;  // allowed range of the next continuation byte
    unsigned char high_ = 0xBF;
};

}  // namespace quillon
