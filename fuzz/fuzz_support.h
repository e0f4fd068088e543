#pragma once

// Shared pieces of the fuzz targets: how an input is cut into fields, how a
// field becomes text, and how a broken property is reported.

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace quillon::fuzz {

// Fields are separated by the byte 0x1F (unit separator), which no seed needs
// inside a field; the last field runs to the end of the input. Missing fields
// are empty.
inline std::vector<QByteArrayView> SplitFields(const uint8_t* data, size_t size, int count) {
    std::vector<QByteArrayView> fields;
    const QByteArrayView all(reinterpret_cast<const char*>(data), qsizetype(size));
    qsizetype start = 0;
    while (int(fields.size()) + 1 < count) {
        const qsizetype cut = all.indexOf('\x1f', start);
        if (cut < 0) break;
        fields.push_back(all.sliced(start, cut - start));
        start = cut + 1;
    }
    fields.push_back(all.sliced(start));
    while (int(fields.size()) < count) fields.push_back(QByteArrayView());
    return fields;
}

// A field as text: UTF-8, or raw UTF-16 (little-endian) when it starts with
// the byte 0xFE, so that lone surrogates, which no UTF-8 text decodes to, can
// reach the code under test as they can through a typed or stored text.
inline QString TextField(QByteArrayView field) {
    if (!field.isEmpty() && uint8_t(field.front()) == 0xFE) {
        const QByteArrayView raw = field.sliced(1);
        QString text(raw.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            text[i] = QChar(char16_t(uint8_t(raw[2 * i]) | (uint8_t(raw[2 * i + 1]) << 8)));
        }
        return text;
    }
    return QString::fromUtf8(field);
}

// The first byte of a field as a small number, 0 when the field is empty.
inline unsigned ByteOf(QByteArrayView field, qsizetype at = 0) {
    return at < field.size() ? uint8_t(field[at]) : 0;
}

// Text with every character outside printable ASCII written as \uXXXX, so a
// report shows exactly which code units were involved.
inline QByteArray Escaped(const QString& text) {
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != u'\\') {
            out += char(u);
        } else {
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')).toLatin1();
        }
    }
    return out;
}

// Whether a name can be a file name on disk exactly as the program hands it
// to the system: not empty, ".", "..", free of "/" and NUL, at most 255 bytes
// once encoded, and decoding back to itself (otherwise the file would be
// given a name the program never showed). The decoding keeps a leading
// U+FEFF, which is a character of the name here, not a byte order mark.
inline bool IsSoundFileName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0'))) return false;
    const QByteArray bytes = QFile::encodeName(name);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString decoded = decoder.decode(bytes);
    return bytes.size() <= 255 && !decoder.hasError() && decoded == name;
}

// Whether the text holds a surrogate that is not half of a pair.
inline bool HasLoneSurrogate(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return true;
        }
    }
    return false;
}

// Reports a broken property and stops, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "\nproperty broken: %s\n  %s\n", what, Escaped(detail).constData());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, const char* what, const QString& detail = {}) {
    if (!holds) Fail(what, detail);
}

}  // namespace quillon::fuzz
