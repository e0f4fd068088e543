#include "rename/engine/run_planner.h"

namespace quillon {

RunPlanner::RunPlanner(QList<FolderToPlan> folders, const RenameOptions& options, qint32 increment,
                       const FileMover& mover, PrepareFor prepareFor)
    : folders_(std::move(folders)),
      options_(options),
      increment_(increment),
      mover_(mover),
      prepareFor_(std::move(prepareFor)) {
    qsizetype count = 0;
    firsts_.reserve(static_cast<std::size_t>(folders_.size()) + 1);
    for (const FolderToPlan& folder : folders_) {
        firsts_.push_back(count);
        count += folder.names.size();
    }
    firsts_.push_back(count);
    if (count > 0) {
        ahead_.emplace(count, [this](qsizetype index, PlannedFile& file) { Plan(index, file); });
    }
}

TakePlanned RunPlanner::Folder(qsizetype f) {
    return [this, first = firsts_[static_cast<std::size_t>(f)]](qsizetype i) -> PlannedFile& {
        return ahead_->Take(first + i);
    };
}

void RunPlanner::Plan(qsizetype index, PlannedFile& file) {
    // The next folder with files, once the last one's files are planned.
    while (index >= firsts_[static_cast<std::size_t>(planning_) + 1]) {
        ++planning_;
        const FolderToPlan& folder = folders_[planning_];
        if (folder.names.isEmpty()) continue;
        const bool inodes = folder.inodes.size() == static_cast<std::size_t>(folder.names.size());
        plan_.emplace(folder.names, folder.folder, options_, increment_, QString(), mover_,
                      inodes ? &folder.inodes : nullptr,
                      prepareFor_ ? prepareFor_(folder.folder) : RenameContext::Prepare(),
                      folder.folderFd);
    }
    plan_->Plan(index - firsts_[static_cast<std::size_t>(planning_)], file);
}

}  // namespace quillon
