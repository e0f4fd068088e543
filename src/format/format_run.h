#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "format/format_operations.h"

namespace quillon {

class FileMover;
class FolderList;
class UserHost;

// What the user chose for a format-name run.
struct FormatRunOptions {
    int operationIndex = 0;  // the operation list's selection; outside 0..11 acts as 0
    QString folder;          // the current folder, with or without a trailing separator
    QString pattern = QStringLiteral("*.*");  // the file list's pattern
    bool includeSubfolders = false;
    bool hiddenFolders = false;  // the walk also goes into folders named ".*"
};

// One file of the run.
struct FormatFileOutcome {
    QString oldPath;
    QString wantedPath;  // empty when the operation left the file alone
    QString finalPath;   // where the file went (a numbered variant after a clash)
    QString failedPath;  // on failure: the name that was refused (maybe a numbered one)
    bool ok = false;
    QString error;
};

// What the run needs from the rest of the program. Every member may stay
// empty; the program's own pieces are used then.
struct FormatRunServices {
    // Message N of the current language (23, 25 and 26 are used).
    std::function<QString(int number)> message;
    // Renames and moves without ever replacing a file; a taken name gives the
    // first free numbered variant. nullptr: the disk. A simulation gives a
    // dry run.
    FileMover* mover = nullptr;
    // The names (without folder) of the files of a folder that match the
    // pattern, in the file list's order, for a run over one folder. Empty
    // (and for every folder of a run with subfolders): the folder's matching
    // files, sorted as the file list sorts them.
    std::function<QStringList(const QString& folder, const QString& pattern)> listFiles;
    // The folder list the walk of a subfolder run goes through (the window's
    // own, so it ends on the last folder read). nullptr: a directory listing.
    FolderList* folderList = nullptr;
    // Whether the folder lies on an optical medium (a CD-ROM drive); the run
    // then refuses. Empty: the platform's test.
    std::function<bool(const QString& folder)> isOptical;
    // Called once at the start of a run without subfolders, before the first
    // rename: the window stores its current path as "LastUsedPath".
    std::function<void()> rememberFolder;
    // Called as a run with subfolders enters each folder of the walk: the
    // window moves its folder list and its file list there.
    std::function<void(const QString& folder)> enterFolder;
    // Told of every file as soon as it is done (also one left alone).
    std::function<void(const FormatFileOutcome&)> onFile;
    // Where pinyin and page titles come from; empty members: the program's
    // own conversions, with the missing-table notice shown through the host.
    FormatSources sources;
};

struct FormatRunResult {
    enum class Outcome {
        Finished,    // every listed file was taken
        Refused,     // the folder is on an optical medium; nothing was touched
        Stopped,     // a rename failed and the user chose not to go on
        WalkFailed,  // the folder walk failed; nothing was touched
    };
    Outcome outcome = Outcome::Finished;
    QString pattern;    // the pattern the run listed files with; the file list keeps it
    QString walkError;  // why the walk failed
    int renamed = 0;
    int leftAlone = 0;
    int failed = 0;
};

// Applies one formatting operation to every listed file of the folder, or
// of the folder and of every folder below it. Questions go through `host`:
// message 23 when the run refuses, and for a failed rename a Yes/No question
// (message 25, the file name in brackets, CR CR, message 26) whose No stops
// the run at once. Events run once per file. Disabling and enabling the
// window and refreshing its file list are the caller's.
FormatRunResult RunFormatName(const FormatRunOptions& options, const FormatRunServices& services,
                              UserHost& host);

// The pattern a run lists files with: "*.htm" for the page-title operation,
// the given pattern otherwise.
QString FormatRunPattern(int operationIndex, const QString& pattern);

// The text of the failure question for the file `name`.
QString FormatFailureQuestion(const QString& name, const std::function<QString(int)>& message);

}  // namespace quillon
