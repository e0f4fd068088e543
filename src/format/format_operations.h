#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace quillon {

// The twelve fixed formatting operations, in the order of the operation list.
// The run acts on the index, never on the entry's text.
enum class FormatOperation {
    LowerName = 0,
    UpperName = 1,
    LowerHead = 2,
    UpperHead = 3,
    ProperName = 4,
    UpperTail = 5,
    LowerTail = 6,
    Pinyin = 7,
    SpacesToUnderscores = 8,
    RemoveSpaces = 9,
    PageTitle = 10,
    FolderName = 11,
};

inline constexpr int kFormatOperationCount = 12;

// Any index outside the list (no entry selected) acts as the first entry.
FormatOperation FormatOperationFromIndex(int index);

// A name split at its first dot: the head before it, the tail from it on.
// Without a dot the whole name is the head.
struct FirstDotSplit {
    QString head;
    QString tail;
};
FirstDotSplit SplitAtFirstDot(const QString& name);

// The name operation 11 gives the files of a folder: the folder's last path
// component. Empty for the file-system root (and a drive root), so no file
// there is renamed.
QString FolderNameForFiles(const QString& folderWithSeparator);

// Where the operations that look beyond the name get their text. Either may
// be left empty, then the program's own conversion is used.
struct FormatSources {
    // The pinyin of a head; nullopt when the pinyin table file is missing.
    std::function<std::optional<QString>(const QString& head)> pinyin;
    // The cleaned title of the page at a path; empty when it has none.
    std::function<QString(const QString& path)> pageTitle;
};

// Whether an operation's name follows from the folder and the name alone:
// it asks nobody and reads no file (not the pinyin table's, not a page).
bool FormatOperationIsPure(FormatOperation operation);

// The new name of the file `name` in `folder` (which ends in a separator),
// without trailing dots and spaces, or nullopt when the operation leaves the
// file alone. A name that is empty once they are gone is answered as it is,
// and its rename fails.
std::optional<QString> FormatNewName(FormatOperation operation, const QString& folder,
                                     const QString& name, const FormatSources& sources);

}  // namespace quillon
