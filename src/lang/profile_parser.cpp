/*
 * Parses profile bytes in stages: SplitProfileLines cuts the bytes at line ends,
 * ProfileLineDecoder turns each line into text in the system code page on its own, and
 * ClassifyProfileLine tells what each line is. ParsedProfile::Parse runs these stages and keeps,
 * in case-folded hashes, the first section of each name and the first value of each key in it.
 * Value folds its arguments the same way before it looks them up. DetectLineEnd reads the same
 * bytes to find the line end the file uses.
 */
#include "lang/profile_parser.h"

#include "platform/codepage.h"

namespace quillon {
namespace {

// The blanks the profile syntax drops. Not QString::trimmed, which would also
// drop an ideographic space that belongs to a Chinese value.
bool IsBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f';
}

// Shrinks the view from both ends over IsBlank characters; an all-blank text gives an empty view
// because begin meets end.
QStringView TrimBlanks(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text.at(begin))) ++begin;
    while (end > begin && IsBlank(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

// At least two characters are needed, so a lone quote mark stays; only one matching pair goes, so
// ""x"" becomes "x" with its marks, and 'a" keeps both marks.
QStringView RemoveEnclosingQuotes(QStringView value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

}  // namespace

QList<ProfileLineSpan> SplitProfileLines(QByteArrayView bytes) {
    QList<ProfileLineSpan> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') continue;
        // For the bytes a CR LF b: at i = 1 the CR is followed by LF, so endLength is 2 and the
        // span is {0, 1, 2}; i moves to 2 and the next line starts at 3.
        const qsizetype endLength =
            (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        lines.append({start, i - start, endLength});
        i += endLength - 1;
        start = i + 1;
    }
    // Only text after the last line end adds a final span; bytes that end in a line end add none,
    // so "a\n" gives one line.
    if (start < bytes.size()) lines.append({start, bytes.size() - start, 0});
    return lines;
}

QByteArray DetectLineEnd(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return QByteArrayLiteral("\n");
        // The first line-end byte decides; a CR is checked for a following LF so that CR LF is not
        // taken for a lone CR.
        if (bytes[i] == '\r') {
            return (i + 1 < bytes.size() && bytes[i + 1] == '\n') ? QByteArrayLiteral("\r\n")
                                                                  : QByteArrayLiteral("\r");
        }
    }
    return QByteArrayLiteral("\r\n");
}

ProfileLine ClassifyProfileLine(QStringView line) {
    ProfileLine result;
    const QStringView text = TrimBlanks(line);
    if (text.isEmpty()) return result;
    // The checks run on the trimmed text, so "  ; x" is a comment and "  [a]" is a section.
    if (text.front() == QLatin1Char(';')) {
        result.kind = ProfileLine::Kind::Comment;
        return result;
    }
    if (text.front() == QLatin1Char('[')) {
        result.kind = ProfileLine::Kind::Section;
        QStringView name = text.mid(1);
        const qsizetype close = name.indexOf(QLatin1Char(']'));
        // Without "]" the name runs to the end of the line, so "[abc" names abc; any text after
        // "]" is dropped.
        if (close >= 0) name.truncate(close);
        result.name = TrimBlanks(name).toString();
        return result;
    }
    result.kind = ProfileLine::Kind::Entry;
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) {
        // A line without "=" keeps its whole trimmed text as the key and leaves the value empty.
        result.name = text.toString();
        return result;
    }
    result.name = TrimBlanks(text.left(equals)).toString();
    result.value = RemoveEnclosingQuotes(TrimBlanks(text.mid(equals + 1))).toString();
    return result;
}

ProfileLineDecoder::ProfileLineDecoder()
    : decoder_(SystemCodePageName().toLatin1().constData(), QStringConverter::Flag::Stateless) {}

QString ProfileLineDecoder::Decode(QByteArrayView line) {
    // A code page name Qt does not know falls back to Latin-1, one character per byte.
    if (!decoder_.isValid()) return QString::fromLatin1(line);
    return decoder_.decode(line);
}

QString FoldProfileName(const QString& name) {
    return name.toCaseFolded();
}

ParsedProfile ParsedProfile::Parse(QByteArrayView bytes) {
    ParsedProfile profile;
    ProfileLineDecoder decoder;
    // Entries before the first section, and in any later section of a name
    // already seen, are never looked up.
    QString current;
    bool collecting = false;
    for (const ProfileLineSpan& span : SplitProfileLines(bytes)) {
        const ProfileLine line =
            ClassifyProfileLine(decoder.Decode(bytes.sliced(span.start, span.length)));
        if (line.kind == ProfileLine::Kind::Section) {
            current = FoldProfileName(line.name);
            // A repeated section name turns collecting off, so its entries are dropped and the
            // first section's values stand.
            collecting = !profile.sections_.contains(current);
            if (collecting) profile.sections_.insert(current, {});
        } else if (line.kind == ProfileLine::Kind::Entry && collecting) {
            QHash<QString, QString>& entries = profile.sections_[current];
            const QString key = FoldProfileName(line.name);
            // Only the first value of a key within a section is kept.
            if (!entries.contains(key)) entries.insert(key, line.value);
        }
    }
    return profile;
}

std::optional<QString> ParsedProfile::Value(const QString& section, const QString& key) const {
    const auto sectionIt = sections_.constFind(FoldProfileName(section));
    if (sectionIt == sections_.constEnd()) return std::nullopt;
    const auto entryIt = sectionIt->constFind(FoldProfileName(key));
    if (entryIt == sectionIt->constEnd()) return std::nullopt;
    return *entryIt;
}

}  // namespace quillon
