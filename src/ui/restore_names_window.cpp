/*
 * Ties the run journals to the main window. It reads and writes the backup box setting, opens and
 * closes the journal of each run, restores the latest restorable run from the File menu, and at
 * start-up offers to restore runs whose journal never finished. JournalStore answers which
 * journals are restorable or unfinished, and RestoreJournal renames the files back. This code
 * keeps the window responsive during a restore and sums up the outcome in a message. After each
 * change UpdateRestoreEntry runs, so the enabled state of the menu entry follows the store.
 */
#include "ui/restore_names_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "lang/ini.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "ui/main_window.h"

namespace quillon {
namespace {

// Every setting of this window lives in section "default".
const QString kSection = QStringLiteral("default");
// Only limits the list of file lines; the counts in the message still cover every file.
constexpr int kListedFiles = 20;  // left-alone files named in the closing message

// Failed adds the item's own detail text to its message; any outcome not listed gets an empty
// reason.
QString ReasonText(const RestoreItem& item) {
    switch (item.outcome) {
        case RestoreOutcome::Missing:
            return GetMessage(msg::kRestoreMissing);
        case RestoreOutcome::Replaced:
            return GetMessage(msg::kRestoreReplaced);
        case RestoreOutcome::OldNameTaken:
            return GetMessage(msg::kRestoreOldNameTaken);
        case RestoreOutcome::OriginalChanged:
            return GetMessage(msg::kRestoreOriginalChanged);
        case RestoreOutcome::Failed:
            return GetMessage(msg::kRestoreFailed) + item.detail;
        default:
            return {};
    }
}

}  // namespace

RestoreNamesWindow::RestoreNamesWindow(MainWindow& window) : QObject(&window), window_(window) {
    MainControls& ui = window_.Controls();
    // The lambda drops the bool that triggered sends and ignores the report that MnuRestoreClick
    // returns.
    connect(ui.mnuRestore, &QAction::triggered, this, [this] { MnuRestoreClick(); });
    connect(ui.Check4, &QCheckBox::clicked, this, &RestoreNamesWindow::OnCheck4Click);
}

RestoreNamesWindow& RestoreNamesWindow::Of(MainWindow& window) {
    auto* existing = window.findChild<RestoreNamesWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? *existing : *new RestoreNamesWindow(window);
}

void RestoreNamesWindow::Load() {
    const QString ticked =
        ReadIni(kSection, QLatin1String(kBackupSettingKey), IniFile(), QString()).trimmed();
    // The box is ticked only when the stored value, once trimmed, is exactly "1"; a missing or
    // other value leaves it unticked. setChecked does not emit clicked, so this does not write the
    // setting back.
    window_.Controls().Check4->setChecked(ticked == QLatin1String("1"));
    // The unfinished runs are dealt with before the entry is updated, so the entry reflects
    // journals settled by those questions.
    CheckUnfinishedRuns();
    UpdateRestoreEntry();
}

// Connected to clicked, so only a click by the user stores "1" or "0".
void RestoreNamesWindow::OnCheck4Click(bool ticked) {
    WriteIni(kSection, QLatin1String(kBackupSettingKey),
             ticked ? QStringLiteral("1") : QStringLiteral("0"), IniFile());
}

std::unique_ptr<RunJournal> RestoreNamesWindow::OpenRunJournal(const QString& folder,
                                                               const QString& operation,
                                                               const QString& options) {
    journal::Header header;
    // The folder is stored as local file-name bytes; Describe turns it back with decodeName.
    header.startFolder = QFile::encodeName(folder);
    header.operation = operation;
    header.options = options;
    // Every run's journal stays at first: the latest run can always be taken
    // back. Unticked, the backup box keeps only the latest (CloseRunJournal).
    auto journal = std::make_unique<RunJournal>(store_, header, true);
    if (journal->Ok()) return journal;
    // The message names the journal path and its error, and nullptr tells the caller not to start
    // the run.
    window_.Tell(ProgramBaseName(),
                 GetMessage(msg::kJournalCannotOpen) + QStringLiteral("\n") + journal->Path() +
                     QStringLiteral(": ") + journal->Error(),
                 Icon::Stop);
    return nullptr;
}

bool RestoreNamesWindow::Record(RunJournal& journal, const QString& oldPath,
                                const QString& finalPath) {
    // Ok is checked right after each write, so a failure shows up at the file whose record failed.
    journal.Record(oldPath, finalPath);
    return journal.Ok();
}

void RestoreNamesWindow::CloseRunJournal(std::unique_ptr<RunJournal> journal) {
    if (journal) {
        // Ok is read before Finish, so the warning depends on whether recording stopped during the
        // run. Only a journal whose Finish succeeds goes on to KeepAsLatest.
        const bool whole = journal->Ok();
        if (journal->Finish()) KeepAsLatest(journal->Path());
        if (!whole) {
            window_.Tell(ProgramBaseName(),
                         GetMessage(msg::kJournalStoppedRecording) + QStringLiteral("\n") +
                             journal->Path() + QStringLiteral(": ") + journal->Error(),
                         Icon::Stop);
        }
    }
    // Runs even for a null journal, so the entry is refreshed in every case.
    UpdateRestoreEntry();
}

void RestoreNamesWindow::KeepAsLatest(const QString& path) {
    // The journal kept only because its run was the latest goes once a
    // newer run has a journal; one that stopped recording stays anyway.
    const QString key = QLatin1String(kLatestOnlyJournalKey);
    // Example: with the box unticked, run A stores its journal path here; when run B finishes in
    // the same folder, A's file is deleted and B's path is stored. With the box ticked the key is
    // emptied, so B's journal is never removed later. A stored path in another folder, or one
    // equal to the new path, is never deleted.
    const QString earlier = ReadIni(kSection, key, IniFile(), QString()).trimmed();
    if (!earlier.isEmpty() && earlier != path &&
        QFileInfo(earlier).absolutePath() == QFileInfo(path).absolutePath()) {
        QFile::remove(earlier);
    }
    const bool everyRun = window_.Controls().Check4->isChecked();
    WriteIni(kSection, key, everyRun ? QString() : path, IniFile());
}

void RestoreNamesWindow::UpdateRestoreEntry() {
    // Enabled only while the store still has a journal it can restore.
    window_.Controls().mnuRestore->setEnabled(store_.LatestRestorable().has_value());
}

QString RestoreNamesWindow::Describe(const JournalSummary& journal) const {
    // The header holds milliseconds since the epoch, shown in local time.
    const QString time = QDateTime::fromMSecsSinceEpoch(journal.header.timeMs)
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return GetMessage(msg::kRestoreFolderLabel) + QFile::decodeName(journal.header.startFolder) +
           QStringLiteral("\n") + GetMessage(msg::kRestoreCountLabel) +
           QString::number(journal.moves) + QStringLiteral("\n") +
           GetMessage(msg::kRestoreTimeLabel) + time;
}

RestoreReport RestoreNamesWindow::MnuRestoreClick() {
    const std::optional<JournalSummary> latest = store_.LatestRestorable();
    // With nothing to restore, the user is told, the entry is refreshed, and the report ends as
    // Unreadable.
    if (!latest) {
        window_.Tell(ApplicationTitle(), GetMessage(msg::kNothingToRestore), Icon::Information);
        UpdateRestoreEntry();
        RestoreReport report;
        report.end = RestoreReport::End::Unreadable;
        return report;
    }
    const QString question = GetMessage(msg::kRestoreQuestionHead) + QStringLiteral("\n") +
                             Describe(*latest) + QStringLiteral("\n\n") +
                             GetMessage(msg::kRestoreGoOn);
    // Any answer other than Yes leaves every file untouched and reports Stopped.
    if (window_.Ask(ApplicationTitle(), question, Buttons::YesNo, Icon::Question) != Answer::Yes) {
        RestoreReport report;
        report.end = RestoreReport::End::Stopped;
        return report;
    }
    return Restore(*latest);
}

void RestoreNamesWindow::CheckUnfinishedRuns() {
    // Each unfinished journal gets its own question: Yes restores its names, and No hands it to
    // Settle instead.
    for (const JournalSummary& journal : store_.Unfinished()) {
        const QString question = GetMessage(msg::kUnfinishedRunHead) + QStringLiteral("\n") +
                                 Describe(journal) + QStringLiteral("\n\n") +
                                 GetMessage(msg::kUnfinishedRunQuestion);
        if (window_.Ask(ApplicationTitle(), question, Buttons::YesNo, Icon::Exclamation) ==
            Answer::Yes) {
            Restore(journal);
        } else {
            store_.Settle(journal.path);
        }
    }
}

RestoreReport RestoreNamesWindow::Restore(const JournalSummary& journal) {
    // The controls stay disabled for the whole restore. onItem processes events every 256 items so
    // the window stays responsive, and stopRequested lets closing the window end the restore.
    window_.DisableAllControls();
    QStringList leftAlone;
    int seen = 0;
    RestoreOptions options;
    options.apply = true;
    options.onItem = [&](const RestoreItem& item) {
        // Only the first 20 files that were not restored are described.
        if (!item.ok() && leftAlone.size() < kListedFiles) {
            leftAlone.append(item.from + QStringLiteral(" -> ") + item.to + QStringLiteral(": ") +
                             ReasonText(item));
        }
        if (++seen % 256 == 0) window_.ProcessEvents();
    };
    options.stopRequested = [this] { return window_.StopRequested(); };
    const RestoreReport report = RestoreJournal(journal.path, options);
    window_.EnableAllControls();

    QString text;
    // Both Done and Stopped report the counts; any other end shows the error. Example: with 25
    // files left alone, the message lists 20 of them followed by "...".
    if (report.end == RestoreReport::End::Done || report.end == RestoreReport::End::Stopped) {
        text = GetMessage(msg::kRestoredCount) + QString::number(report.restored) +
               QStringLiteral("\n") + GetMessage(msg::kLeftAloneCount) +
               QString::number(report.leftAlone);
        if (!leftAlone.isEmpty()) text += QStringLiteral("\n\n") + leftAlone.join('\n');
        if (report.leftAlone > leftAlone.size()) text += QStringLiteral("\n...");
        if (report.interrupted) text += QStringLiteral("\n\n") + GetMessage(msg::kInFlightNote);
    } else {
        text = GetMessage(msg::kCannotRestore) + report.error;
    }
    // No message is shown while the window is closing, but the entry is still refreshed.
    if (!window_.StopRequested()) {
        window_.Tell(ApplicationTitle(), text,
                     report.leftAlone > 0 ? Icon::Exclamation : Icon::Information);
    }
    UpdateRestoreEntry();
    return report;
}

}  // namespace quillon
