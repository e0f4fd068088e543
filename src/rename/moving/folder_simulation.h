#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "rename/moving/file_mover.h"
#include "rename/moving/name_index.h"

namespace quillon {

// The simulation's mover: the wanted name's place in the index is fetched
// into the cache before the move checks the source, so the look-up of the
// wanted name, a few steps later, seldom waits for memory in a large folder.
class FetchingSimulatedFileMover : public SimulatedFileMover {
  public:
    FetchingSimulatedFileMover(NameIndex& index, CaseTest ignoresCase)
        : SimulatedFileMover(index, std::move(ignoresCase)), index_(index) {}

  protected:
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override {
        index_.Prefetch(newPath);
        return SimulatedFileMover::MoveChecked(oldPath, newPath);
    }

  private:
    NameIndex& index_;
};

// Folders held in memory for a dry run or a preview: each folder's names are
// read once (from the disk, or given), and renames and numbered-name searches
// work on that set only. Running RenameFiles over Mover() gives exactly the
// names a real run would give, clash numbers included, and touches nothing.
class FolderSimulation {
  public:
    FolderSimulation();  // folders listed from the disk, read-only
    // Purely in memory: folder path (without trailing separator) -> names;
    // the folders named in `caseIgnoringFolders` ignore letter case.
    explicit FolderSimulation(QHash<QString, QStringList> folders,
                              QSet<QString> caseIgnoringFolders = {});

    FolderSimulation(const FolderSimulation&) = delete;
    FolderSimulation& operator=(const FolderSimulation&) = delete;

    FileMover& Mover() { return mover_; }
    NameIndex& Names() { return index_; }

  private:
    NameIndex index_;
    FetchingSimulatedFileMover mover_;
};

}  // namespace quillon
