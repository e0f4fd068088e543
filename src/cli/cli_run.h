#pragma once

#include <QByteArrayList>
#include <QString>
#include <functional>

#include "cli/cli_options.h"

namespace quillon::cli {

enum ExitStatus { kAllRenamed = 0, kSomeFailed = 1, kRefused = 2 };

// Where the run writes: one line per file to `out`, messages to `err`.
struct Output {
    std::function<void(const QString& line)> out;
    std::function<void(const QString& message)> err;
};

// The line for standard error when a run listed no file at all: the pattern
// holds no item, or it matched nothing.
QString NothingListedNotice(const QString& pattern);

// Why the run must not start in this folder, or empty when it may. A
// folder on a read-only medium is refused only without an output folder.
QString RefusalOf(const QString& folder, const QString& outputFolder = {});

// Native name bytes as one printable line: printable ASCII as it is, every
// other byte (and the backslash) as \xNN.
QString EscapedBytes(const QByteArray& bytes);

// One line on standard error per file left out of `folder`'s listing because
// its name is not valid UTF-8; paths relative to `root`.
void ReportSkipped(const Output& output, const QString& root, const QString& folder,
                   const QByteArrayList& skipped);

// Renames (or, for a dry run, plans) the files of the folder or tree.
ExitStatus RunRename(const CliOptions& options, const Output& output);

}  // namespace quillon::cli
