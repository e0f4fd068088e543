/*
 * Renames one folder's listed files in the list's order, each file planned before it is moved.
 * FolderPlan works out a file's new name, paths, prepared move and prepared bytes from the names,
 * the options and its own counter. RenameFiles plans inline, lets a PlanAhead run the same plan on
 * another thread for a large folder, or takes files already planned through TakePlanned. Each
 * planned file's texts are lent to its FileOutcome for one iteration, then the observer is told, a
 * failure asks whether to go on, and events and stop requests are checked. PlanRenameFiles runs
 * the same loop over a folder simulation to give the names without touching the disk.
 */
#include "rename/engine/rename_files.h"

#include <QStringBuilder>
#include <optional>

#include "platform/program_info.h"
#include "rename/containers/plan_ahead.h"
#include "rename/moving/folder_simulation.h"
#include "rename/naming/counter.h"
#include "rename/naming/name_composition.h"
#include "textutil/path_functions.h"

namespace quillon {

// Builds "renameFailed (old -> new)", then the error on its own line when there is one, then a
// blank line and goOn; for oldPath ending "a.txt", newName "b.txt" and failedPath equal to
// wantedPath, the middle reads "(a.txt -> b.txt)".
QString BuildFailureQuestion(const FileOutcome& outcome, const FailureQuestionTexts& texts) {
    const QString from = GetLastPathPart(outcome.oldPath);
    // A numbered variant that failed is named as such; the composed name
    // as it was composed (it may hold what cannot be a file name).
    const QString to = outcome.failedPath.isEmpty() || outcome.failedPath == outcome.wantedPath
                           ? outcome.newName
                           : GetLastPathPart(outcome.failedPath);
    QString text = texts.renameFailed + QStringLiteral(" (") + from + QStringLiteral(" -> ") + to +
                   QStringLiteral(")");
    if (!outcome.error.isEmpty()) text += QStringLiteral("\n") + outcome.error;
    return text + QStringLiteral("\n\n") + texts.goOn;
}

// Inodes are kept only when there is exactly one per name, so Plan never indexes past the vector;
// an empty target renames into the folder itself, and both paths end with a separator; bound_ is
// only built for a real descriptor, not for kMoverBindings or -1.
FolderPlan::FolderPlan(const QStringList& names, const QString& folder,
                       const RenameOptions& options, qint32 increment, const QString& target,
                       const FileMover& mover, const std::vector<quint64>* inodes,
                       RenameContext::Prepare prepare, int folderFd, Naming naming)
    : names_(names),
      options_(options),
      mover_(mover),
      inodes_(inodes && inodes->size() == static_cast<std::size_t>(names.size()) ? inodes
                                                                                 : nullptr),
      prepare_(std::move(prepare)),
      source_(AddBackslash(folder)),
      destination_(target.isEmpty() ? source_ : AddBackslash(target)),
      counter_(options, increment, names.size()),
      folderFd_(folderFd),
      bound_(folderFd >= 0 ? BoundFolderRef::Of(folderFd, source_) : BoundFolderRef()),
      naming_(std::move(naming)) {}

// Each call with a composed name advances counter_ once, so file `i` gets the i-th counter value
// only when files are planned one after another from 0.
void FolderPlan::Plan(qsizetype i, PlannedFile& file) {
    const QString& name = names_[i];
    // A later name's characters are asked for while this one is worked on:
    // a listing's names lie scattered in memory.
    if (i + 8 < names_.size()) __builtin_prefetch(names_[i + 8].constData());
    file.oldPath = source_ % name;
    if (naming_.nameFor) {
        std::optional<QString> named = naming_.nameFor(source_, name);
        file.leftAlone = !named;
        // A slot may be reused from an earlier file, so every field it would carry is cleared.
        if (file.leftAlone) {
            file.newName.clear();
            file.wantedPath.clear();
            file.move = {};
            file.prepared.clear();
            return;
        }
        file.newName = std::move(*named);
    } else {
        file.leftAlone = false;
        file.newName = ComposeNewName(name, options_, counter_.Next());
    }
    // `destination_` ends with a separator: the wanted path is the join.
    file.wantedPath = destination_ % file.newName;
    // kMoverBindings prepares against the mover's own bindings, a descriptor prepares within
    // bound_, and -1 leaves the move unprepared.
    file.move = folderFd_ == kMoverBindings ? mover_.Prepare(file.oldPath, file.wantedPath)
                : folderFd_ >= 0 ? mover_.PrepareIn(bound_, file.oldPath, file.wantedPath)
                                 : PreparedMove{};
    if (prepare_) {
        // The inode passed is 0 when no matching inode list was given.
        prepare_(file.oldPath, file.wantedPath,
                 inodes_ ? (*inodes_)[static_cast<std::size_t>(i)] : 0, &file.prepared);
    }
}

namespace {

// Moves a planned file's texts into its outcome for as long as it lives in
// one iteration, and back into the plan's slot at its end.
class LentTexts {
  public:
    LentTexts(PlannedFile& slot, FileOutcome& file) : slot_(slot), file_(file) {
        file_.oldPath = std::move(slot_.oldPath);
        file_.newName = std::move(slot_.newName);
        file_.wantedPath = std::move(slot_.wantedPath);
    }
    ~LentTexts() {
        slot_.oldPath = std::move(file_.oldPath);
        slot_.newName = std::move(file_.newName);
        slot_.wantedPath = std::move(file_.wantedPath);
    }
    // Not copyable, so the texts are moved back into the slot exactly once, by the one destructor.
    LentTexts(const LentTexts&) = delete;
    LentTexts& operator=(const LentTexts&) = delete;

  private:
    PlannedFile& slot_;
    FileOutcome& file_;
};

}  // namespace

FolderOutcome RenameFiles(const QStringList& names, const QString& folder,
                          const RenameOptions& options, qint32 increment, const QString& target,
                          RenameContext& context, const std::vector<quint64>* inodes,
                          const TakePlanned& takePlanned) {
    // The same length check as FolderPlan's: a mismatched inode list is ignored entirely.
    if (inodes && inodes->size() != static_cast<std::size_t>(names.size())) inodes = nullptr;
    std::optional<FolderPlan> plan;
    std::optional<PlanAhead<PlannedFile>> ahead;
    if (!takePlanned) {
        plan.emplace(names, folder, options, increment, target, context.mover, inodes,
                     context.prepare, FolderPlan::kMoverBindings, context.naming);
        // Planning ahead needs a naming that may run off this thread, at least planAheadFrom names
        // and more than one; with the default of 512, a folder of 511 names is planned inline.
        const bool anyThread = !context.naming.nameFor || context.naming.onAnyThread;
        if (anyThread && names.size() >= context.planAheadFrom && names.size() > 1) {
            ahead.emplace(names.size(),
                          [&plan](qsizetype i, PlannedFile& file) { plan->Plan(i, file); });
        }
    }

    FolderOutcome result;
    // With inline planning this one slot is refilled for every file.
    PlannedFile here;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!takePlanned && !ahead) plan->Plan(i, here);
        PlannedFile& planned = takePlanned ? takePlanned(i) : ahead ? ahead->Take(i) : here;
        FileOutcome file;
        if (inodes) file.listedInode = (*inodes)[static_cast<std::size_t>(i)];
        // The texts are borrowed, not copied, and go back when this file is
        // done: their use counts stay in the planning thread's cache, which
        // frees them when it fills the slot again.
        const LentTexts lent(planned, file);
        // A view into the slot's bytes: it holds only while the slot is unchanged, which is why it
        // is cleared before a kept copy.
        file.prepared = planned.prepared;
        // A left-alone file counts as done, with its old path as its final one, and is never
        // handed to the mover.
        if (planned.leftAlone) {
            file.ok = true;
            file.finalPath = file.oldPath;
        } else {
            RenameResult moved = context.mover.MoveIntoJoined(file.oldPath, file.newName,
                                                              file.wantedPath, &planned.move);
            file.ok = moved.ok;
            file.finalPath = std::move(moved.finalPath);
            file.error = std::move(moved.error);
            if (!moved.ok) {
                // When the mover names no refused path, the wanted path is taken as the refused
                // one.
                file.failedPath =
                    moved.failedPath.isEmpty() ? file.wantedPath : std::move(moved.failedPath);
            }
        }
        if (context.onFile) context.onFile(file);
        if (context.keepFiles) {
            file.prepared = {};
            result.files.append(file);
        }
        // Any answer other than Yes stops this folder and leaves the rest of its files unmoved.
        if (!file.ok) {
            ++result.failures;
            const QString question = context.failureQuestion
                                         ? context.failureQuestion(file)
                                         : BuildFailureQuestion(file, context.texts);
            const Answer answer =
                context.host.Ask(ApplicationTitle(), question, Buttons::YesNo, Icon::Question);
            if (answer != Answer::Yes) {
                result.stopped = true;
                break;
            }
        }
        // Events run once per file, and a stop takes effect after the file in hand.
        context.host.ProcessEvents();
        if (context.host.StopRequested()) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

QList<FileOutcome> PlanRenameFiles(const QStringList& names, const QString& folder,
                                   const RenameOptions& options, const QString& target) {
    // The host answers Yes to every question, so a failure never stops the plan, and keepFiles
    // keeps every outcome for the returned list.
    FolderSimulation simulation;
    FixedAnswerHost host(Answer::Yes);
    RenameContext context{simulation.Mover(), host};
    return RenameFiles(names, folder, options, IncrementValue(options.incrementText), target,
                       context)
        .files;
}

}  // namespace quillon
