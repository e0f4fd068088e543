#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

#include "platform/user_host.h"
#include "rename/listing/folder_list.h"
#include "rename/naming/rename_options.h"

namespace quillon {

// What a run will do with one file.
enum class PlanMark {
    Renamed,    // takes the name the rules give
    Numbered,   // the name is taken: gets the first free "(N)" variant
    Unchanged,  // keeps its name (the same name, or an operation leaves it alone)
    Failing,    // the rename will fail; the file stays as it is
};

// Why a formatting operation leaves a file alone.
enum class PlanNote { None, NoPinyinTable, NoSpaceInName, NoPageTitle, NoFolderName };

struct PlanRow {
    QString folder;  // relative to the start folder, no trailing separator; empty for it
    QString oldName;
    QString newName;  // the name the file will have (or would have, when failing)
    PlanMark mark = PlanMark::Renamed;
    QString reason;  // why the rename fails
    PlanNote note = PlanNote::None;
};

struct PlanSummary {
    int files = 0;
    int renamed = 0;
    int numbered = 0;
    int unchanged = 0;
    int failing = 0;
};

// Every new name a run would give, computed through the run's own decision
// path over a simulation of the folders. Nothing on disk changes.
struct RunPlan {
    enum class Status {
        Complete,
        Cancelled,   // a newer request replaced it; the rows are a part only
        Refused,     // the run refuses this folder (message 23); no rows
        WalkFailed,  // the folder walk failed, so the run renames nothing
    };
    Status status = Status::Complete;
    bool subfolders = false;
    QString error;  // why the walk failed
    QList<PlanRow> rows;
    PlanSummary summary;

    void Add(PlanRow row);
};

// A request to stop, checked once per file and once per folder.
using PlanCancel = std::atomic<bool>;

// The host of a planned run: every failure question is answered "go on", as
// the list shows every file; nothing is shown; it stops when cancelled.
class PlanHost : public UserHost {
  public:
    explicit PlanHost(const PlanCancel* cancel) : cancel_(cancel) {}
    Answer Ask(const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
    }
    void ProcessEvents() override {}
    bool StopRequested() const override { return Cancelled(cancel_); }

    static bool Cancelled(const PlanCancel* cancel) {
        return cancel != nullptr && cancel->load(std::memory_order_relaxed);
    }

  private:
    const PlanCancel* cancel_;
};

// The folder walk's list over the directories, which stops answering once
// the plan is cancelled, so a deep walk ends early.
class CancellableFolderList : public DirectoryFolderList {
  public:
    explicit CancellableFolderList(const PlanCancel* cancel) : cancel_(cancel) {}
    bool SetPath(const QString& folder) override;
    QString Error() const override;

  private:
    const PlanCancel* cancel_;
};

// The rename run as the window starts it: the folder list's folder, the
// file list's pattern and the rename options (their subfolder box included).
struct RenamePlanRequest {
    QString folder;
    QString driveText;  // the drive list's text (a drive whose disc has gone refuses)
    QString pattern = QStringLiteral("*.*");
    RenameOptions options;
    // The file list's names: a run over one folder renames those, in that
    // order. Absent: the folder is listed.
    std::optional<QStringList> startNames;
};

RunPlan PlanRename(const RenamePlanRequest& request, const PlanCancel* cancel = nullptr);

}  // namespace quillon
