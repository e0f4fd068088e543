// The wildcard matcher of the file list against a plain reference: every
// item split off at ";", empty items ignored, "*.*" matching every name, and
// otherwise a whole-name match where "*" is any run and "?" any one
// character, letters compared case-folded one code point at a time.
//
// Input: pattern 0x1F name.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "fuzz_support.h"
#include "rename/listing/file_filter.h"

namespace {

using quillon::fuzz::Check;

QList<uint> FoldedCodePoints(const QString& text) {
    QList<uint> points = text.toUcs4();
    for (uint& point : points) point = QChar::toCaseFolded(char32_t(point));
    return points;
}

// Dynamic programming over (pattern position, name position): no
// backtracking, so it shares no shortcut with the matcher under test.
bool ReferenceItemMatch(const QList<uint>& item, const QList<uint>& name) {
    std::vector<char> row(name.size() + 1, 0);  // row[j]: item so far matches name[0, j)
    row[0] = 1;
    for (const uint p : item) {
        std::vector<char> next(name.size() + 1, 0);
        if (p == U'*') {
            char any = 0;
            for (qsizetype j = 0; j <= name.size(); ++j) {
                any = any || row[j];
                next[j] = any;
            }
        } else {
            for (qsizetype j = 1; j <= name.size(); ++j) {
                next[j] = row[j - 1] && (p == U'?' || p == name[j - 1]);
            }
        }
        row.swap(next);
    }
    return row[name.size()] != 0;
}

enum class Trim { None, Spaces, Whitespace };

QString Trimmed(const QString& item, Trim trim) {
    switch (trim) {
        case Trim::None:
            return item;
        case Trim::Whitespace:
            return item.trimmed();
        case Trim::Spaces:
            break;
    }
    qsizetype first = 0;
    qsizetype last = item.size();
    while (first < last && item[first] == QLatin1Char(' ')) ++first;
    while (last > first && item[last - 1] == QLatin1Char(' ')) --last;
    return item.mid(first, last - first);
}

bool ReferenceMatch(const QString& pattern, const QString& name, Trim trim) {
    const QList<uint> folded = FoldedCodePoints(name);
    for (const QString& raw : pattern.split(QLatin1Char(';'))) {
        const QString item = Trimmed(raw, trim);
        if (item.isEmpty()) continue;
        if (item == QLatin1String("*.*")) return true;
        if (ReferenceItemMatch(FoldedCodePoints(item), folded)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto fields = quillon::fuzz::SplitFields(data, size, 2);
    const QString pattern = quillon::fuzz::TextField(fields[0]);
    const QString name = quillon::fuzz::TextField(fields[1]);
    // The whole-name match is quadratic in the reference; long inputs add
    // nothing the short ones do not reach.
    if (qint64(pattern.size()) * (name.size() + 1) > 200000) return 0;

    const quillon::FilePattern filePattern(pattern);
    Check(filePattern.Text() == pattern, "the pattern keeps its text", pattern);
    const bool matched = filePattern.Matches(name);
    const QString detail = pattern + QStringLiteral("  ~  ") + name;

    // Blanks around an item may be kept or trimmed, but one rule must serve
    // the whole pattern.
    const bool asWritten = ReferenceMatch(pattern, name, Trim::None);
    const bool spacesTrimmed = ReferenceMatch(pattern, name, Trim::Spaces);
    const bool whitespaceTrimmed = ReferenceMatch(pattern, name, Trim::Whitespace);
    Check(matched == asWritten || matched == spacesTrimmed || matched == whitespaceTrimmed,
          matched ? "matches where the reference does not" : "misses a name the reference matches",
          detail);
    return 0;
}
