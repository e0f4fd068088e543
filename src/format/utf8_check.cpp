/*
 * Checks UTF-8 piece by piece. pending_ counts the continuation bytes still owed, and low_/high_
 * narrow only the first of them, so a sequence split across Feed calls is judged as a whole.
 */
#include "format/utf8_check.h"

namespace quillon {

void Utf8Check::Feed(QByteArrayView bytes) {
    for (const char signedByte : bytes) {
        if (!valid_) return;
        const auto byte = static_cast<unsigned char>(signedByte);
        if (pending_ > 0) {
            if (byte < low_ || byte > high_) {
                valid_ = false;
                return;
            }
            --pending_;
            // After the first continuation byte, the range returns to 80–BF; for example, E0 needs
            // A0–BF next and then 80–BF.
            low_ = 0x80;
            high_ = 0xBF;
            continue;
        }
        if (byte < 0x80) continue;
        nonAscii_ = true;
        // C0 and C1 are refused as lead bytes because they could only start overlong forms.
        if (byte >= 0xC2 && byte <= 0xDF) {
            pending_ = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            pending_ = 2;
            if (byte == 0xE0) low_ = 0xA0;   // overlong
            if (byte == 0xED) high_ = 0x9F;  // surrogates
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            pending_ = 3;
            if (byte == 0xF0) low_ = 0x90;   // overlong
            if (byte == 0xF4) high_ = 0x8F;  // past U+10FFFF
        } else {
            valid_ = false;
        }
    }
}

}  // namespace quillon
