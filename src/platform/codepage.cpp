#include "platform/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/system_locale.h"

namespace quillon {
namespace {

QString& CodePageOverride() {
    static QString name;
    return name;
}

}  // namespace

QString SystemCodePageName() {
    if (!CodePageOverride().isEmpty()) return CodePageOverride();
    return IsTraditionalChineseLocale(SystemLocaleName()) ? QStringLiteral("Big5")
                                                          : QStringLiteral("GB18030");
}

void SetSystemCodePageForTesting(const QString& name) { CodePageOverride() = name; }

QString FromNamedCodePage(QByteArrayView bytes, const char* codePage) {
    QStringDecoder decoder(codePage);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray ToNamedCodePage(QStringView text, const char* codePage) {
    QStringEncoder encoder(codePage);
    if (!encoder.isValid()) return text.toLatin1();
    return encoder.encode(text);
}

QString FromCodePage(QByteArrayView bytes) {
    return FromNamedCodePage(bytes, SystemCodePageName().toLatin1().constData());
}

QByteArray ToCodePage(QStringView text) {
    return ToNamedCodePage(text, SystemCodePageName().toLatin1().constData());
}

bool IsDoubleByteInCodePage(QChar c) {
    if (c.unicode() < 0x80) return false;
    return ToCodePage(QStringView(&c, 1)).size() > 1;
}

}  // namespace quillon
