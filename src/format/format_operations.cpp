/*
 * Computes a file's new name for each formatting operation; FormatNewName then strips trailing
 * dots and blanks from whatever the operation gave. The pinyin and page-title operations use the
 * caller's FormatSources when set and the program's own conversion otherwise. They, and those
 * acting on spaces or the folder name, can answer nullopt to leave a file alone.
 */
#include "format/format_operations.h"

#include "format/html_title.h"
#include "format/pinyin_name.h"
#include "platform/path_separator.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

// Only U+0020 counts as a space here; tabs and other blanks are not matched.
const QString kSpace = QStringLiteral(" ");

std::optional<QString> Pinyin(const FormatSources& sources, const QString& head) {
    if (sources.pinyin) return sources.pinyin(head);
    return GetPinyinName(head);
}

QString PageTitle(const FormatSources& sources, const QString& path) {
    if (sources.pageTitle) return sources.pageTitle(path);
    return GetHtmlTitle(path);
}

}  // namespace

FormatOperation FormatOperationFromIndex(int index) {
    // For example -1 or 12 both give LowerName.
    if (index < 0 || index >= kFormatOperationCount) return FormatOperation::LowerName;
    return static_cast<FormatOperation>(index);
}

FirstDotSplit SplitAtFirstDot(const QString& name) {
    // "a.tar.gz" splits into "a" and ".tar.gz"; ".profile" gives an empty head and the whole name
    // as tail.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

QString FolderNameForFiles(const QString& folderWithSeparator) {
    const QChar separator = PathSeparator();
    QString folder = folderWithSeparator;
    // The trailing separator goes first so the last part is the folder's own name. Any separator
    // still in that part is then removed.
    if (folder.endsWith(separator)) folder.chop(1);
    QString name = GetLastPathPart(folder);
    name.remove(separator);
    return name;
}

namespace {

std::optional<QString> NameByOperation(FormatOperation operation, const QString& folder,
                                       const QString& name, const FormatSources& sources) {
    const auto [head, tail] = SplitAtFirstDot(name);
    switch (operation) {
        case FormatOperation::LowerName:
            return name.toLower();
        case FormatOperation::UpperName:
            return name.toUpper();
        case FormatOperation::LowerHead:
            return head.toLower() + tail;
        case FormatOperation::UpperHead:
            return head.toUpper() + tail;
        case FormatOperation::ProperName:
            // Unlike the head and tail cases, this acts on the whole name, extension included.
            return ProperCase(name);
        case FormatOperation::UpperTail:
            return head + tail.toUpper();
        case FormatOperation::LowerTail:
            return head + tail.toLower();
        case FormatOperation::Pinyin: {
            const std::optional<QString> pinyin = Pinyin(sources, head);
            if (!pinyin) return std::nullopt;
            // The operations that replace the head also lowercase the tail; the case operations
            // change only their own part.
            return *pinyin + tail.toLower();
        }
        case FormatOperation::SpacesToUnderscores:
            // Only a space in the head counts: "my file.txt" becomes "my_file.txt", while "a.b c"
            // has head "a" and is left alone.
            if (!head.contains(kSpace)) return std::nullopt;
            return ReplaceAll(head, kSpace, QStringLiteral("_"), false) + tail.toLower();
        case FormatOperation::RemoveSpaces:
            if (!head.contains(kSpace)) return std::nullopt;
            return ReplaceAll(head, kSpace, QString(), false) + tail.toLower();
        case FormatOperation::PageTitle: {
            // folder ends with a separator, so folder + name is the file's full path.
            const QString title = PageTitle(sources, folder + name);
            if (title.isEmpty()) return std::nullopt;
            return title + tail.toLower();
        }
        case FormatOperation::FolderName: {
            const QString folderName = FolderNameForFiles(folder);
            if (folderName.isEmpty()) return std::nullopt;
            return folderName + tail.toLower();
        }
    }
    // Reached only for a value outside the enumerators, such as one cast from an unchecked int.
    return name.toLower();
}

}  // namespace

bool FormatOperationIsPure(FormatOperation operation) {
    // Only these two call out to a source; every other operation uses just the folder and name.
    return operation != FormatOperation::Pinyin && operation != FormatOperation::PageTitle;
}

std::optional<QString> FormatNewName(FormatOperation operation, const QString& folder,
                                     const QString& name, const FormatSources& sources) {
    const std::optional<QString> newName = NameByOperation(operation, folder, name, sources);
    if (!newName) return std::nullopt;
    // A name made only of dots and blanks ends up empty here and is still returned.
    return DropTrailingDotsAndBlanks(*newName);
}

}  // namespace quillon
