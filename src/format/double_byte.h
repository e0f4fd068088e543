#pragma once

#include <QByteArray>
#include <QChar>
#include <QStringDecoder>
#include <QStringEncoder>

namespace quillon {

// Tells whether a code page writes a character with two bytes that read
// back as that character (not a substitute for one it cannot write). Holds
// its converters, so testing many characters opens them once.
class DoubleByteTest {
  public:
    explicit DoubleByteTest(QByteArray codePage);

    bool operator()(QChar c);
    const QByteArray& codePage() const { return codePage_; }

  private:
    QByteArray codePage_;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
};

}  // namespace quillon
