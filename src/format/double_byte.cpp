/*
 * Answers, per character, whether the code page writes it as exactly two bytes that read back as
 * that character. Each answer is cached in a 65536-entry table made at the first non-ASCII query.
 */
#include "format/double_byte.h"

namespace quillon {

DoubleByteTest::DoubleByteTest(QByteArray codePage)
    : codePage_(std::move(codePage)),
      encoder_(codePage_.constData(), QStringEncoder::Flag::Stateless),
      decoder_(codePage_.constData(), QStringDecoder::Flag::Stateless) {}

bool DoubleByteTest::operator()(QChar c) {
    // ASCII and unusable converters answer no without allocating the table.
    if (c.unicode() < 0x80 || !encoder_.isValid() || !decoder_.isValid()) return false;
    if (known_.empty()) known_.resize(0x10000, 0);
    quint8& known = known_[c.unicode()];
    if (known == 0) {
        const QByteArray bytes = encoder_.encode(QStringView(&c, 1));
        const QString back = bytes.size() == 2 ? decoder_.decode(bytes) : QString();
        known = (back.size() == 1 && back[0] == c) ? 2 : 1;
    }
    return known == 2;
}

}  // namespace quillon
