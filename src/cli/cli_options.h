#pragma once

#include <QString>
#include <QStringList>

#include "rename/rename_options.h"

namespace quillon::cli {

enum class OnError { Continue, Stop };

struct CliOptions {
    RenameOptions rename;
    QString pattern = QStringLiteral("*.*");
    OnError onError = OnError::Continue;
    bool dryRun = false;
    QString output;              // --output: the renamed files go into a mirror of the tree below it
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
