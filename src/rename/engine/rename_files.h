#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/user_host.h"
#include "rename/moving/file_mover.h"
#include "rename/naming/counter.h"
#include "rename/naming/rename_options.h"

namespace quillon {

// One file of a folder run.
struct FileOutcome {
    QString oldPath;
    QString newName;     // the composed name, as the rules gave it
    QString wantedPath;  // the composed name in the target folder
    QString finalPath;   // where the file went (a numbered variant after a clash)
    bool ok = false;
    QString error;
    // On failure: the name that was refused, the composed one or the
    // numbered variant the clash led to.
    QString failedPath;
    // The file's inode number as the folder's listing gave it, 0 when the
    // caller did not keep them.
    quint64 listedInode = 0;
    // What RenameContext::prepare made for this file before its move; valid
    // only while onFile runs, empty in FolderOutcome::files.
    QByteArrayView prepared;
};

struct FolderOutcome {
    QList<FileOutcome> files;
    bool stopped = false;  // No to the failure question: the rest was left alone
    int failures = 0;
};

// The wording of the failure question; the window fills it from the message
// catalogue of its language.
struct FailureQuestionTexts {
    QString renameFailed = QStringLiteral("文件改名时出错");
    QString goOn = QStringLiteral("继续下一个?");
};

// What a new name is, file by file: the prefix/suffix/counter composition of
// the rename options, or a formatting operation's name.
struct Naming {
    // The operation's new name of `name` in `folder` (which ends with a
    // separator), or none when the operation leaves the file alone: it is
    // then not moved at all. Empty: the composition.
    std::function<std::optional<QString>(const QString& folder, const QString& name)> nameFor;
    // Whether `nameFor` may run on a planning thread (it asks nobody and
    // reads nothing the run changes); otherwise it runs on the run's own.
    bool onAnyThread = false;
};

// What the loop works with: the mover (disk or simulation), the host that
// asks the failure question and processes events, and an optional observer
// told of every file as soon as it is done.
struct RenameContext {
    FileMover& mover;
    UserHost& host;
    FailureQuestionTexts texts = {};
    std::function<void(const FileOutcome&)> onFile = {};
    // Whether FolderOutcome::files keeps every file; a caller that streams
    // through onFile saves the memory.
    bool keepFiles = true;
    // A folder with at least this many files has its new names composed and
    // encoded on a thread of its own, a stretch ahead of the moves, so that
    // work overlaps the moves' time in the kernel. Fewer run on one thread.
    qsizetype planAheadFrom = 512;
    // Work on a file's outcome that can be done before its move, while its
    // new name is planned (on the planning thread, for a large folder):
    // given the old path, the wanted path and the listed inode number (0
    // when not known), it fills what FileOutcome::prepared carries to
    // onFile. It must depend on nothing the run changes.
    using Prepare = std::function<void(const QString& oldPath, const QString& wantedPath,
                                       quint64 listedInode, QByteArray* prepared)>;
    Prepare prepare = {};
    Naming naming = {};
    // The failure question's text for a failed file; empty: the rename
    // run's (BuildFailureQuestion with `texts`).
    std::function<QString(const FileOutcome& file)> failureQuestion = {};
};

// One file as planned before its move: all that follows from the list and
// the rules alone.
struct PlannedFile {
    bool leftAlone = false;  // the operation leaves the file alone: no move
    QString newName;
    QString oldPath;
    QString wantedPath;
    PreparedMove move;
    QByteArray prepared;  // what RenameContext::prepare made
};

// The planning of one folder's files, file after file in the list's order:
// the folder's own counter, the new name, the paths and their encodings. It
// changes nothing and reads nothing the run changes, so it may run on
// another thread than the moves.
class FolderPlan {
  public:
    // The moves' encodings are made from the mover's folder bindings, which
    // must then stay as they are while the plan runs.
    static constexpr int kMoverBindings = -2;
    // `folderFd`: kMoverBindings; or the descriptor of the handle the mover
    // will have bound for `folder` while its files move, for which the
    // encodings are made; or -1, and none are made ahead.
    FolderPlan(const QStringList& names, const QString& folder, const RenameOptions& options,
               qint32 increment, const QString& target, const FileMover& mover,
               const std::vector<quint64>* inodes, RenameContext::Prepare prepare,
               int folderFd = kMoverBindings, Naming naming = {});
    // File `i`, which must be the one after the last planned.
    void Plan(qsizetype i, PlannedFile& file);

  private:
    const QStringList& names_;
    const RenameOptions& options_;
    const FileMover& mover_;
    const std::vector<quint64>* inodes_;
    RenameContext::Prepare prepare_;
    QString source_;
    QString destination_;
    FolderCounter counter_;
    int folderFd_;
    BoundFolderRef bound_;  // when folderFd_ is a descriptor
    Naming naming_;
};

// Planned files handed to RenameFiles by a plan of more than one folder:
// file `i` of the folder. RenameFiles borrows the texts and puts them back
// before it takes the next.
using TakePlanned = std::function<PlannedFile&(qsizetype i)>;

// The failure question: names the file, the name that was refused and why
// it failed, and asks whether to go on (Yes) or stop this folder (No).
QString BuildFailureQuestion(const FileOutcome& outcome, const FailureQuestionTexts& texts);

// Renames the listed files of one folder, in the list's order. `names` is the
// file list's snapshot (names without folder); the counter, its width and the
// last result belong to this call only. `target` receives the files (empty:
// the folder itself). A failed file asks the failure question; No leaves the
// rest of this folder as it is. Events run once per file. `inodes`, when
// given and as long as `names`, are the listing's inode numbers of the names.
// `planned`, when given, hands over the folder's files as planned already
// (with the same names, options, target and inodes); otherwise the call plans
// them itself.
FolderOutcome RenameFiles(const QStringList& names, const QString& folder,
                          const RenameOptions& options, qint32 increment, const QString& target,
                          RenameContext& context, const std::vector<quint64>* inodes = nullptr,
                          const TakePlanned& planned = {});

// The names a run of one folder would give, without touching the disk.
QList<FileOutcome> PlanRenameFiles(const QStringList& names, const QString& folder,
                                   const RenameOptions& options, const QString& target = {});

}  // namespace quillon
