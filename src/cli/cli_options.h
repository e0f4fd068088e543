#pragma once

#include <QString>
#include <QStringList>

#include "rename/naming/rename_options.h"

namespace quillon::cli {

enum class OnError { Continue, Stop };

struct CliOptions {
    RenameOptions rename;
    QString pattern = QStringLiteral("*.*");
    OnError onError = OnError::Continue;
    bool dryRun = false;  // the default anyway; accepted for scripts that say so
    bool apply = false;   // act; without it every command only shows what it would do
    bool noJournal = false;
    QString journalFolder;  // empty: journal/ of the program's data folder
    bool undo = false;      // restore the names of a journal's run
    QString undoJournal;    // empty: the newest journal that can be restored
    bool listJournals = false;
    QString output;  // --output: the renamed files go into a mirror of the tree below it
    bool hiddenFolders = false;  // walk into folders whose names begin with "."
    int format = -1;             // a formatting operation, 0 to 11; -1: the prefix/suffix rename
    bool help = false;
    QString folder;
};

struct ParsedArguments {
    CliOptions options;
    QString error;  // empty when the arguments are usable
};

// The arguments after the program name.
ParsedArguments ParseArguments(const QStringList& arguments);

QString HelpText();

}  // namespace quillon::cli
