/*
 * Chooses the system code page name, from a test override or else from the locale, and converts
 * text to and from it or a named code page with Qt's converters. Each conversion falls back to
 * Latin-1 when Qt does not know the name. LeftBytesInCodePage cuts text to a byte budget by
 * encoding it one character or surrogate pair at a time.
 */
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
    // A non-empty override wins over the locale.
    if (!CodePageOverride().isEmpty()) return CodePageOverride();
    return IsTraditionalChineseLocale(SystemLocaleName()) ? QStringLiteral("Big5")
                                                          : QStringLiteral("GB18030");
}

void SetSystemCodePageForTesting(const QString& name) {
    CodePageOverride() = name;
}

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
    // ASCII counts as one byte without encoding; any other character is encoded on its own and its
    // bytes are counted.
    return ToCodePage(QStringView(&c, 1)).size() > 1;
}

QString LeftBytesInCodePage(const QString& text, qsizetype maxBytes) {
    if (maxBytes <= 0) return {};
    // No character of a supported code page takes more than four bytes.
    if (text.size() * 4 <= maxBytes) return text;
    QStringEncoder encoder(SystemCodePageName().toLatin1().constData(),
                           QStringConverter::Flag::Stateless);
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        const qsizetype width = pair ? 2 : 1;
        const QStringView piece = QStringView(text).mid(end, width);
        const qsizetype bytes =
            encoder.isValid() ? QByteArray(encoder.encode(piece)).size() : piece.size();
        // Stops at the first piece that would overflow: with maxBytes 5 and two-byte characters,
        // two fit in 4 bytes and the third is left out.
        if (used + bytes > maxBytes) break;
        used += bytes;
        end += width;
    }
    return text.left(end);
}

}  // namespace quillon
