#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <vector>

namespace quillon {

// Tells whether a code page writes a character with two bytes that read
// back as that character (not a substitute for one it cannot write). Holds
// its converters and remembers every answer, so testing many characters
// opens the converters once and converts each character once.
class DoubleByteTest {
  public:
    explicit DoubleByteTest(QByteArray codePage);

    bool operator()(QChar c);
    const QByteArray& codePage() const { return codePage_; }

  private:
    QByteArray codePage_;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
    std::vector<quint8> known_;  // per 16-bit character: 0 not asked yet, 1 no, 2 yes
};

}  // namespace quillon
