#pragma once

#include "rename/file_mover.h"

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

}  // namespace quillon::testing
