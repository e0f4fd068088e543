#pragma once

#include "core/run_fake_host.h"
#include "rename/moving/file_mover.h"
#include "rename/engine/rename_files.h"
#include "rename/naming/rename_options.h"

namespace quillon::testing {

// The disk, except that files whose path ends in `refused` refuse to move.
class RefusingMover : public FileMover {
  public:
    explicit RefusingMover(QString refused) : refused_(std::move(refused)) {}
    PreparedMove Prepare(const QString& oldPath, const QString& newPath) const override {
        return disk_.Prepare(oldPath, newPath);
    }

  protected:
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override {
        if (oldPath.endsWith(refused_)) {
            RenameResult result;
            result.error = "Permission denied";
            return result;
        }
        return disk_.Move(oldPath, newPath);
    }

  private:
    QString refused_;
    IndexedDiskFileMover disk_;
};

// The disk, or the disk refusing one file when `refused` is given.
class DiskOrRefusingMover {
  public:
    explicit DiskOrRefusingMover(QString refused)
        : useDisk_(refused.isEmpty()), refusing_(std::move(refused)) {}
    FileMover& Get() { return useDisk_ ? static_cast<FileMover&>(disk_) : refusing_; }

  private:
    bool useDisk_;
    IndexedDiskFileMover disk_;
    RefusingMover refusing_;
};

// The old prefix replaced by "n", with a counter stepping by 1 unless
// `noCounter` (then every file of a folder asks for the same name).
inline RenameOptions PrefixNWithCounter(bool noCounter) {
    RenameOptions options;
    options.what = WhatToChange::Prefix;
    options.prefixMode = PrefixMode::Replace;
    options.newPrefix = "n";
    options.incrementText = "1";
    options.noCounter = noCounter;
    return options;
}

// A run that gives the old prefix "n" on the disk, refusing one file when
// `refused` is given, and answers No to the failure question: where the
// planned-run tests compare a run with the same run planned otherwise.
struct RefusingRun {
    RefusingRun(bool noCounter, QString refused)
        : options(PrefixNWithCounter(noCounter)), movers(std::move(refused)) {
        host.answers = {Answer::No};
    }

    RenameOptions options;
    DiskOrRefusingMover movers;
    ScriptedUser host;
    RenameContext context{movers.Get(), host};
};

}  // namespace quillon::testing
