/*
 * Works out where the renamed files of a read-only medium go. MirrorFolderOf joins the output
 * root, the start folder's last name and the folder's path below the start folder, as text only.
 * GetCdTargetFolder uses the work folder for an empty root, makes the base folder, then makes the
 * rest of the mirror through MakeAllDirs. MakeAllDirs makes folders one piece at a time, beginning
 * past the root or share prefix that FirstPieceStart finds.
 */
#include "rename/engine/cd_output.h"

#include <QDir>

#include "platform/data_folder.h"
#include "platform/path_separator.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// The part of F below S, with its trailing separator; empty for S itself.
// F comes from a walk started at S, so it always lies below S; anything
// else is treated as S itself rather than leading out of the mirror.
QString RelativeFolder(const QString& startFolder, const QString& folder) {
    const QString start = AddBackslash(startFolder);
    const QString inner = AddBackslash(folder);
    // The trailing separators keep a sibling that shares a prefix, such as "C:\ab\" beside
    // "C:\a\", from counting as below it.
    if (inner == start || !inner.startsWith(start)) return {};
    return inner.mid(start.size());
}

// Where the first folder to examine begins: after a network share's
// "\\server\share\", after a drive root "C:\", after the root "/".
qsizetype FirstPieceStart(const QString& path) {
    const QChar separator = PathSeparator();
    const QString doubled = QString(2, separator);
    if (path.startsWith(doubled)) {
        // The search starts at 2, past the doubled separator: "\\srv\share\x" finds the server's
        // end at 5 and the share's at 11, so 12 is answered. A path naming only the server or
        // share answers its size, so nothing along it is made.
        const qsizetype server = path.indexOf(separator, 2);
        if (server < 0) return path.size();
        const qsizetype share = path.indexOf(separator, server + 1);
        return share < 0 ? path.size() : share + 1;
    }
    if (path.size() >= 3 && path.at(1) == QLatin1Char(':') && path.at(2) == separator) return 3;
    if (path.startsWith(separator)) return 1;
    return 0;
}

}  // namespace

bool IsCdromPath(const QString& path) {
    return IsOpticalPath(path) || IsReadOnlyMountPath(path);
}

bool DriveAnswersCdrom(const QString& driveText, const QString& startFolder) {
    return IsOpticalPath(driveText) && !QDir(startFolder).isReadable();
}

QString GetTempWorkFolder() {
    const QString folder =
        AddBackslash(AddBackslash(WritableDataFolder()) + QStringLiteral("temp"));
    if (!FolderExists(folder)) QDir().mkdir(folder);
    return folder;
}

bool MakeAllDirs(const QString& path) {
    if (path.isEmpty()) return false;
    // An existing path answers at once: true for a folder, false for a file of that name.
    if (FileExists(path)) return FolderExists(path);
    const QChar separator = PathSeparator();
    qsizetype position = FirstPieceStart(path);
    while (position < path.size()) {
        qsizetype end = path.indexOf(separator, position);
        if (end < 0) end = path.size();
        // An empty piece, from a doubled or trailing separator, makes nothing.
        if (end > position) {
            const QString walked = path.left(end);
            // Each prefix is made only when missing, so for "C:\a\b" the walk starts at 3 and
            // tries "C:\a", then "C:\a\b". The first failed mkdir ends the walk.
            if (!FileExists(walked) && !QDir().mkdir(walked)) return false;
        }
        position = end + 1;
    }
    return FolderExists(path);
}

QString MirrorFolderOf(const QString& startFolder, const QString& folder,
                       const QString& outputRoot) {
    const QString base = AddBackslash(outputRoot) + GetLastPathPart(startFolder);
    return AddBackslash(AddBackslash(base) + RelativeFolder(startFolder, folder));
}

QString GetCdTargetFolder(const QString& startFolder, const QString& folder,
                          const QString& outputRoot) {
    const QString root = outputRoot.isEmpty() ? GetTempWorkFolder() : AddBackslash(outputRoot);
    const QString base = root + GetLastPathPart(startFolder);
    if (!FolderExists(base)) QDir().mkdir(base);
    const QString target = MirrorFolderOf(startFolder, folder, root);
    if (!target.isEmpty() && target != PathSeparatorText()) MakeAllDirs(target);
    return target;
}

QString AskOutputFolder(const QString& initialFolder, UserHost& host, const BrowseForFolder& browse,
                        const OutputFolderTexts& texts) {
    const QString question = texts.questionHead + GetTempWorkFolder() + texts.questionTail;
    // The copy is passed by reference because the browser may replace an empty title.
    QString title = texts.browseTitle;
    if (host.Ask(ApplicationTitle(), question, Buttons::YesNo, Icon::Exclamation) == Answer::Yes)
        return initialFolder;
    const QString chosen = browse ? browse(initialFolder, title, true) : QString();
    return chosen.isEmpty() ? initialFolder : chosen;
}

}  // namespace quillon
