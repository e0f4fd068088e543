#pragma once

#include <QObject>
#include <memory>

#include "rename/journal/journal_restore.h"
#include "rename/journal/journal_store.h"
#include "rename/journal/run_journal.h"

namespace quillon {

class MainWindow;

// The window's side of the run journals: the backup box Check4 (kept in the
// settings), the journal of each rename and format run, the File menu entry
// that restores the names of the latest run, and the start-up check for a
// run that did not end. Lives as long as the window.
class RestoreNamesWindow final : public QObject {
    Q_OBJECT
  public:
    explicit RestoreNamesWindow(MainWindow& window);

    // The window's one instance, made on first use.
    static RestoreNamesWindow& Of(MainWindow& window);

    // At start-up: the backup box from the settings, the restore entry, and
    // the question for every run that did not end.
    void Load();

    // The journal of a run that starts now: kept after the run, every run's
    // when the backup box is ticked, only the latest run's when it is not.
    // nullptr after telling the user why it cannot be written; the run must
    // not start then.
    std::unique_ptr<RunJournal> OpenRunJournal(const QString& folder, const QString& operation,
                                               const QString& options);
    // One file the run moved; false once the journal cannot record any
    // more, and the run must then stop.
    static bool Record(RunJournal& journal, const QString& oldPath, const QString& finalPath);
    // The run ended: its journal is closed, kept or deleted. A journal that
    // stopped recording is kept, and the user is told so.
    void CloseRunJournal(std::unique_ptr<RunJournal> journal);

    // The restore entry: shows what it will restore, asks, restores, and
    // tells what became of the files.
    RestoreReport MnuRestoreClick();
    // Every run that did not end: restore its names (Yes) or keep them (No).
    void CheckUnfinishedRuns();
    void UpdateRestoreEntry();

    const JournalStore& Store() const { return store_; }

  private:
    RestoreReport Restore(const JournalSummary& journal);
    QString Describe(const JournalSummary& journal) const;
    void OnCheck4Click(bool ticked);
    // A run's journal stays: the one kept only as the latest before it goes.
    void KeepAsLatest(const QString& path);

    MainWindow& window_;
    JournalStore store_;
};

// The settings key of the backup box, in section "default": "1" ticked.
inline constexpr char kBackupSettingKey[] = "KeepRestoreJournal";
// The journal of the latest run, kept while the backup box was unticked; it
// is deleted when a newer run's journal stays.
inline constexpr char kLatestOnlyJournalKey[] = "LatestRunJournal";

}  // namespace quillon
