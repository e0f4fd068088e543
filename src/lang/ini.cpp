#include "lang/ini.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "lang/profile_cache.h"
#include "lang/profile_parser.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "platform/file_replace.h"
#include "platform/program_info.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// Buffer sizes of the two readers, the final NUL included.
constexpr qsizetype kLongCapacity = 1024;
constexpr qsizetype kShortCapacity = 260;

QString ApplyCommentCut(QString text) {
    const qsizetype comment = text.indexOf(QLatin1String("//;"));
    if (comment < 0) return text;
    text.truncate(comment);
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    if (tab >= 0) text.truncate(tab);
    return text;
}

QString ReadProfileValue(const QString& section, const QString& key, const QString& file,
                         const QString& defaultText, qsizetype capacity) {
    std::optional<QString> stored;
    if (const auto profile = LoadProfile(file)) stored = profile->Value(section, key);

    // A missing entry stands in with the default, which then follows the
    // same rules; an empty result (present but empty, or an empty default)
    // gives the default as it is.
    QString text = LeftBytesInCodePage(stored ? *stored : defaultText, capacity - 1);
    if (text.isEmpty()) {
        text = defaultText;
    } else {
        text = ApplyCommentCut(std::move(text));
    }
    CutAtNul(text);
    return text;
}

bool HasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

QString WithoutNul(QString text) {
    CutAtNul(text);
    return text;
}

// The file's bytes with the one entry set.
QByteArray SetEntry(const QByteArray& old, const QString& section, const QString& key,
                    const QByteArray& entryLine) {
    const QByteArray lineEnd = DetectLineEnd(old);
    const QList<ProfileLineSpan> spans = SplitProfileLines(old);
    const QString wantedSection = FoldProfileName(section);
    const QString wantedKey = FoldProfileName(key);

    ProfileLineDecoder decoder;
    bool inSection = false;
    bool sectionFound = false;
    qsizetype lastLineOfSection = -1;  // index into spans
    for (qsizetype i = 0; i < spans.size(); ++i) {
        const ProfileLineSpan& span = spans[i];
        const ProfileLine line = ClassifyProfileLine(
            decoder.Decode(QByteArrayView(old).sliced(span.start, span.length)));
        if (line.kind == ProfileLine::Kind::Section) {
            if (inSection) break;  // only the first section of the name counts
            if (FoldProfileName(line.name) == wantedSection) {
                inSection = sectionFound = true;
                lastLineOfSection = i;
            }
            continue;
        }
        if (!inSection || line.kind == ProfileLine::Kind::Blank) continue;
        if (line.kind == ProfileLine::Kind::Entry && FoldProfileName(line.name) == wantedKey) {
            QByteArray result = old;
            result.replace(span.start, span.length, entryLine);
            return result;
        }
        lastLineOfSection = i;
    }

    if (sectionFound) {
        const ProfileLineSpan& after = spans[lastLineOfSection];
        const qsizetype at = after.start + after.length + after.endLength;
        QByteArray result = old;
        if (after.endLength == 0) {
            result.insert(at, lineEnd + entryLine);  // the file had no final line end
        } else {
            result.insert(at, entryLine + lineEnd);
        }
        return result;
    }

    QByteArray result = old;
    if (!result.isEmpty() && !result.endsWith('\n') && !result.endsWith('\r')) result += lineEnd;
    result += '[' + ToCodePage(section) + ']' + lineEnd + entryLine + lineEnd;
    return result;
}

QString& IniFileHolder() {
    static QString path;
    return path;
}

}  // namespace

QString ReadIni(const QString& section, const QString& key, const QString& file,
                const QString& defaultText) {
    return ReadProfileValue(section, key, file, defaultText, kLongCapacity);
}

QString ReadIniShort(const QString& section, const QString& key, const QString& file,
                     const QString& defaultText) {
    return ReadProfileValue(section, key, file, defaultText, kShortCapacity);
}

qint16 WriteIni(const QString& section, const QString& key, const QString& value,
                const QString& file) {
    const QString sectionText = WithoutNul(section);
    const QString keyText = WithoutNul(key);
    const QString valueText = WithoutNul(value);
    if (file.isEmpty() || sectionText.isEmpty() || keyText.isEmpty()) return 0;
    if (HasLineBreak(sectionText) || HasLineBreak(keyText) || HasLineBreak(valueText)) return 0;

    QByteArray old;
    if (FileExists(file)) {
        QFile existing(file);
        // An unreadable file is never replaced by one holding only this entry.
        if (!existing.open(QIODevice::ReadOnly)) return 0;
        old = existing.readAll();
        if (existing.error() != QFileDevice::NoError) return 0;
    }
    const QByteArray entryLine = ToCodePage(keyText) + '=' + ToCodePage(valueText);
    const QByteArray updated = SetEntry(old, sectionText, keyText, entryLine);
    ForgetProfile(file);
    return ReplaceFileContents(file, updated) ? 1 : 0;
}

void CutAtNul(QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text.truncate(nul);
}

void WriteTextFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return;
    ForgetProfile(path);
    // A read-only file is replaced all the same; it gets its permissions back
    // if the write fails.
    const QFileInfo existing(path);
    const QFile::Permissions before = existing.permissions();
    const bool madeWritable = existing.exists() && !existing.isWritable() &&
                              QFile::setPermissions(path, before | QFile::WriteOwner);
    if (!ReplaceFileContents(path, bytes) && madeWritable) QFile::setPermissions(path, before);
}

void WriteTextFile(const QString& path, const QString& text) {
    WriteTextFile(path, ToCodePage(text));
}

QString GetIniPath() {
    return AddBackslash(WritableDataFolder()) + ProgramBaseName() + QStringLiteral(".ini");
}

void CreateDefaultIni(const QString& path) {
    WriteTextFile(path, QString());
}

const QString& IniFile() {
    if (IniFileHolder().isEmpty()) IniFileHolder() = GetIniPath();
    return IniFileHolder();
}

void SetIniFileForTesting(const QString& path) {
    IniFileHolder() = path;
}

}  // namespace quillon
