#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "format/format_operations.h"

namespace quillon {

class UserHost;

// What the user chose for a format-name run.
struct FormatRunOptions {
    int operationIndex = 0;  // the operation list's selection; outside 0..11 acts as 0
    QString folder;          // the current folder, with or without a trailing separator
    QString pattern;         // the file list's pattern; the page-title operation uses "*.htm"
    bool includeSubfolders = false;
};

// What the run needs from the rest of the program. The first four are
// required (DefaultFormatRunServices fills them with the program's own);
// the others may stay empty.
struct FormatRunServices {
    // The names (without folder) of the files of a folder that match the
    // pattern, in the file list's order. Taken once per folder.
    std::function<QStringList(const QString& folder, const QString& pattern)> listFiles;
    // The start folder followed by every folder below it, level by level;
    // empty when the walk fails. Used only with subfolders.
    std::function<QStringList(const QString& start)> walkFolders;
    // One rename that never replaces a file: a taken name gives the first
    // free numbered variant. True on success.
    std::function<bool(const QString& oldPath, const QString& newPath)> renameFile;
    // Message N of the current language.
    std::function<QString(int number)> message;

    // Whether the folder lies on an optical medium (a CD-ROM drive); the run
    // then refuses. Empty: the platform's test.
    std::function<bool(const QString& folder)> isOptical;
    // Called once at the start of a run without subfolders, before the first
    // rename: the window stores its current path as "LastUsedPath".
    std::function<void()> rememberFolder;
    // Called as a run with subfolders enters each folder of the walk: the
    // window moves its folder list (and so its file list) there.
    std::function<void(const QString& folder)> enterFolder;
    // Where pinyin and page titles come from; empty members: the program's
    // own conversions, with the missing-table notice shown through the host.
    FormatSources sources;
};

struct FormatRunResult {
    enum class Outcome {
        Finished,  // every file was taken
        Refused,   // the folder is on an optical medium; nothing was touched
        Stopped,   // a rename failed and the user chose not to go on
    };
    Outcome outcome = Outcome::Finished;
    QString pattern;  // the pattern the run used; the file list keeps it
    int renamed = 0;
    int leftAlone = 0;
    int failed = 0;
};

// Applies one formatting operation to every listed file of the folder, or
// of the folder and every folder below it. Questions and notices go through
// `host`: message 23 when the run refuses, and for a failed rename a Yes/No
// question (message 25, the name in brackets, CR CR, message 26): No stops
// the run at once, Yes goes on with the next file. Disabling and enabling
// the window and refreshing its file list are the caller's.
FormatRunResult RunFormatName(const FormatRunOptions& options, const FormatRunServices& services,
                              UserHost& host);

// The pattern the run lists files with for an operation.
QString FormatRunPattern(int operationIndex, const QString& pattern);

}  // namespace quillon
