#pragma once

#include <QString>
#include <functional>

#include "platform/user_host.h"

namespace quillon {

// Files on a read-only medium cannot be renamed where they are: a run that
// starts there moves every file, renamed, into a mirror of the tree below an
// output root on a writable disk.

// Whether the path lies on a medium the program cannot write: an optical
// file system (ISO 9660, UDF) or any file system mounted read-only. False
// when the path cannot be examined.
bool IsCdromPath(const QString& path);

// The drive-type question of the rename run's refusal, asked with the drive
// list's text (a mount root) and the start folder. Every folder of a disc
// lies below an optical mount root, so answering "optical" for the drive
// would refuse exactly the runs the output folder exists for: a disc whose
// folder can be read goes that way instead. Only an optical drive whose
// folder cannot be read (the disc has gone) answers yes.
bool DriveAnswersCdrom(const QString& driveText, const QString& startFolder);

// The folder "temp" in the program's writable data folder, with a trailing
// separator; made again whenever it is missing.
QString GetTempWorkFolder();

// Where the renamed files of folder F go, for a run that started in S:
// the output root, S's own name, then F's path below S; ends in a
// separator. Text only: nothing is made (a dry run shows it as it is).
QString MirrorFolderOf(const QString& startFolder, const QString& folder,
                       const QString& outputRoot);

// The same with the work folder for an empty output root, and the folders
// made on disk.
QString GetCdTargetFolder(const QString& startFolder, const QString& folder,
                          const QString& outputRoot);

// Makes every missing folder along the path. False when the path is still
// missing afterwards.
bool MakeAllDirs(const QString& path);

// The texts of the output-folder question.
struct OutputFolderTexts {
    QString questionHead;  // before the work folder's path
    QString questionTail;  // after it
    QString browseTitle;   // the folder browser's title
};

// Opens the folder browser: initial folder, title (an empty one is replaced
// by the browser's default title, which the caller sees too), Create button.
// Answers the chosen folder, empty when cancelled.
using BrowseForFolder =
    std::function<QString(const QString& initDir, QString& title, bool showCreate)>;

// Asks once where the renamed files of a read-only medium go: Yes keeps
// `initialFolder` (the work folder), No opens the browser. Never empty when
// `initialFolder` is not: a cancelled browser falls back to it.
QString AskOutputFolder(const QString& initialFolder, UserHost& host, const BrowseForFolder& browse,
                        const OutputFolderTexts& texts);

}  // namespace quillon
