// The profile reader and writer on any settings file: a value written is read
// back as it was written (whenever the file syntax can hold the section, the
// key and the value), every other byte of the file stays as it was, every
// other entry reads as before, and a refused write leaves the file alone.
//
// Input: settings 0x1F file bytes 0x1F section 0x1F key 0x1F value.
// Settings byte 0: bit 0 picks the code page (GB18030 or Big5), bit 1 starts
// without a file. A text field starting with 0xFE is raw UTF-16 (see
// fuzz_support.h).

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <utility>

#include "fuzz_support.h"
#include "lang/ini.h"
#include "lang/profile_parser.h"
#include "platform/codepage.h"

namespace {

using quillon::fuzz::Check;

// Every write syncs the file to disk; in memory-backed storage, where there
// is one, that costs nothing and the fuzzer runs ten times faster.
const QString& ProfilePath() {
    static const std::unique_ptr<QTemporaryDir> folder =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable()
            ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quillon-fuzz-XXXXXX"))
            : std::make_unique<QTemporaryDir>();
    static const QString path = folder->filePath(QStringLiteral("quillon.ini"));
    return path;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\v') ||
           c == QLatin1Char('\f');
}

// Text that a profile line carries through unchanged: no line break or NUL,
// no blanks at either end, and written and read back alike in the code page.
bool Carried(const QString& text) {
    if (text.isEmpty() || IsBlank(text.front()) || IsBlank(text.back())) return false;
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
        text.contains(QChar(u'\0')))
        return false;
    return quillon::FromCodePage(quillon::ToCodePage(text)) == text;
}

bool SectionHeld(const QString& section) {
    return Carried(section) && !section.contains(QLatin1Char(']'));
}

bool KeyHeld(const QString& key) {
    return Carried(key) && !key.contains(QLatin1Char('=')) && !key.startsWith(QLatin1Char(';')) &&
           !key.startsWith(QLatin1Char('['));
}

// A value read back exactly: not dropped as empty, not unquoted, not cut at
// a comment, within the 1023 bytes of ReadIni.
bool ValueHeld(const QString& value) {
    if (!Carried(value) || value.contains(QLatin1String("//;"))) return false;
    const QChar first = value.front();
    if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.size() >= 2 &&
        value.back() == first)
        return false;
    return quillon::ToCodePage(value).size() <= 1023;
}

// The section and key of every entry of the file, as the file names them.
QList<std::pair<QString, QString>> EntriesOf(const QByteArray& bytes) {
    QList<std::pair<QString, QString>> entries;
    quillon::ProfileLineDecoder decoder;
    QString section;
    bool inSection = false;
    for (const quillon::ProfileLineSpan& span : quillon::SplitProfileLines(bytes)) {
        const quillon::ProfileLine line = quillon::ClassifyProfileLine(
            decoder.Decode(QByteArrayView(bytes).sliced(span.start, span.length)));
        if (line.kind == quillon::ProfileLine::Kind::Section) {
            section = line.name;
            inSection = true;
        } else if (line.kind == quillon::ProfileLine::Kind::Entry && inSection) {
            entries.append({section, line.name});
            if (entries.size() == 32) break;
        }
    }
    return entries;
}

// The bytes between the longest common start and the longest common end.
QByteArrayView ChangedPart(const QByteArray& before, const QByteArray& after) {
    qsizetype start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
    qsizetype end = 0;
    while (end < before.size() - start && end < after.size() - start &&
           before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return QByteArrayView(before).sliced(start, before.size() - start - end);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillon;
    const auto fields = fuzz::SplitFields(data, size, 5);
    const unsigned settings = fuzz::ByteOf(fields[0]);
    SetSystemCodePageForTesting((settings & 1) ? QStringLiteral("Big5")
                                               : QStringLiteral("GB18030"));
    const QString& path = ProfilePath();
    const bool withFile = (settings & 2) == 0;
    const QByteArray before = withFile ? fields[1].toByteArray() : QByteArray();
    QFile::remove(path);
    if (withFile) {
        QFile file(path);
        Check(file.open(QIODevice::WriteOnly) && file.write(before) == before.size(),
              "cannot write the scratch settings file", path);
    }
    const QString section = fuzz::TextField(fields[2]);
    const QString key = fuzz::TextField(fields[3]);
    const QString value = fuzz::TextField(fields[4]);
    const QString marker = QStringLiteral("\u2603default");
    const QString detail =
        QStringLiteral("[") + section + QStringLiteral("] ") + key + QStringLiteral("=") + value;

    const bool namesHeld = SectionHeld(section) && KeyHeld(key);
    QList<std::pair<QString, QString>> others;
    QStringList othersBefore;
    if (namesHeld) {
        for (const auto& entry : EntriesOf(before)) {
            if (FoldProfileName(entry.first) == FoldProfileName(section) &&
                FoldProfileName(entry.second) == FoldProfileName(key))
                continue;
            others.append(entry);
            othersBefore.append(ReadIni(entry.first, entry.second, path, marker));
        }
    }

    const qint16 written = WriteIni(section, key, value, path);
    const QByteArray after = FileBytes(path);
    if (written == 0) {
        Check(after == before, "a refused write changed the file", detail);
        Check(!namesHeld || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')),
              "a write the file can hold was refused", detail);
        return 0;
    }
    const QByteArrayView changed = ChangedPart(before, after);
    Check(!changed.contains('\n') && !changed.contains('\r'),
          "a write changed more than the one entry's line", detail);

    if (!namesHeld) return 0;
    for (qsizetype i = 0; i < others.size(); ++i) {
        Check(ReadIni(others[i].first, others[i].second, path, marker) == othersBefore[i],
              "a write changed another entry",
              detail + QStringLiteral(" / [") + others[i].first + QStringLiteral("] ") +
                  others[i].second);
    }
    if (!ValueHeld(value)) return 0;
    const QString read = ReadIni(section, key, path, marker);
    Check(read == value, "the value written does not read back",
          detail + QStringLiteral(" read ") + read);
    // The short reader keeps the longest start of it that fits 259 bytes,
    // whole characters only.
    const QString shortRead = ReadIniShort(section, key, path, marker);
    Check(value.startsWith(shortRead) && ToCodePage(shortRead).size() <= 259,
          "the short read is no start of the value within 259 bytes", shortRead);
    if (shortRead.size() < value.size()) {
        const qsizetype next = value.at(shortRead.size()).isHighSurrogate() ? 2 : 1;
        Check(ToCodePage(value.left(shortRead.size() + next)).size() > 259,
              "the short read stops before the 259 bytes are used", shortRead);
    }
    return 0;
}
