#include "format/double_byte.h"

namespace quillon {

DoubleByteTest::DoubleByteTest(QByteArray codePage)
    : codePage_(std::move(codePage)),
      encoder_(codePage_.constData(), QStringEncoder::Flag::Stateless),
      decoder_(codePage_.constData(), QStringDecoder::Flag::Stateless) {}

bool DoubleByteTest::operator()(QChar c) {
    if (c.unicode() < 0x80 || !encoder_.isValid() || !decoder_.isValid()) return false;
    const QByteArray bytes = encoder_.encode(QStringView(&c, 1));
    if (bytes.size() != 2) return false;
    const QString back = decoder_.decode(bytes);
    return back.size() == 1 && back[0] == c;
}

}  // namespace quillon
