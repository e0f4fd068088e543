/*
 * Plans a rename through a simulated mover: a FolderSimulation reads folders from disk or from a
 * given table, and PlanRenameFiles runs RenameFiles through it, answering every question yes and
 * keeping the per-file outcomes.
 */
#include "rename/folder_simulation.h"

#include "rename/counter.h"

namespace quillon {
namespace {

// A lone "/" is kept; "/a/b//" becomes "/a/b", so a folder matches its table key with or without a
// trailing separator.
QString WithoutTrailingSeparators(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

}  // namespace

// Read-only: an unreadable folder simulates as empty rather than probing.
FolderSimulation::FolderSimulation()
    : index_(NameIndex::Reading(ReadFolderEntries, [](const QString&) { return false; })),
      mover_(index_) {}

FolderSimulation::FolderSimulation(QHash<QString, QStringList> folders)
    : index_(
          [held = std::move(folders)](const QString& folder) -> std::optional<QStringList> {
              // value() gives an empty list for a folder not in the table, so such a folder reads
              // as empty, never as unreadable.
              return held.value(WithoutTrailingSeparators(folder));
          },
          [](const QString&) { return false; }),
      mover_(index_) {}

QList<FileOutcome> PlanRenameFiles(const QStringList& names, const QString& folder,
                                   const RenameOptions& options, const QString& target) {
    FolderSimulation simulation;
    FixedAnswerHost host(Answer::Yes);
    RenameContext context{simulation.Mover(), host};
    return RenameFiles(names, folder, options, IncrementValue(options.incrementText), target,
                       context)
        .files;
}

}  // namespace quillon
