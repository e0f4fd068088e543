#include "lang/ini.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <optional>

#include "lang/profile_cache.h"
#include "lang/profile_parser.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "platform/file_replace.h"
#include "platform/program_info.h"
#include "platform/safe_file_read.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// Buffer sizes of the two readers, the final NUL included.
constexpr qsizetype kLongCapacity = 1024;
constexpr qsizetype kShortCapacity = 260;

// A write holds the lock for milliseconds. A lock left by a copy that died
// is taken over at once when it ran on this machine, after the stale time
// otherwise; a writer gives up after the wait and stores nothing.
constexpr int kLockStaleMs = 10'000;
constexpr int kLockWaitMs = 5'000;
constexpr int kLockRetryMs = 2;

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

// QLockFile's own wait doubles its sleep up to seconds, so a writer could
// keep missing the short moments another one leaves the lock free; these
// short, even tries find them.
bool TakeLock(QLockFile& lock) {
    lock.setStaleLockTime(kLockStaleMs);
    QElapsedTimer waited;
    waited.start();
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError || waited.elapsed() > kLockWaitMs)
            return false;
        QThread::msleep(kLockRetryMs);
    }
    return true;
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

    // Another running copy may be writing the same file: without the lock
    // one of two read-modify-writes would drop the other's entry.
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!TakeLock(lock)) return 0;

    // An unreadable file (a pipe, a device, a file far too large, no
    // permission) is never replaced by one holding only this entry.
    PlainFileBytes old = ReadPlainFile(file, kProfileSizeLimit);
    if (!old.Ok() && (old.failure != FileReadFailure::Missing || FileExists(file))) return 0;
    const QByteArray entryLine = ToCodePage(keyText) + '=' + ToCodePage(valueText);
    const QByteArray updated = SetEntry(old.bytes, sectionText, keyText, entryLine);
    const bool written = ReplaceFileContents(file, updated);
    ForgetProfile(file);
    return written ? 1 : 0;
}

void CutAtNul(QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) text.truncate(nul);
}

void WriteTextFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return;
    // Something that is not a settings or language file (a pipe, a device,
    // a file far too large) stays as it is.
    const FileReadFailure existing = ExaminePlainFile(path, kProfileSizeLimit);
    if (existing == FileReadFailure::NotPlainFile || existing == FileReadFailure::TooLarge) return;
    ForgetProfile(path);
    // A read-only file is replaced all the same; it gets its permissions back
    // if the write fails.
    const QFileInfo info(path);
    const QFile::Permissions before = info.permissions();
    const bool madeWritable = info.exists() && !info.isWritable() &&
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
