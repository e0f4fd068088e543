#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "rename/moving/file_mover.h"
#include "rename/engine/rename_run.h"
#include "ui/bffc.h"
#include "ui/run_progress_line.h"

namespace quillon {

class MainWindow;

// The rename options as the main window's controls stand now.
RenameOptions ReadRenameOptions(MainWindow& window);

// Connects the rename button of the main window to the batch rename run:
// the window's controls seen through the run's interface, the folder
// browser BFFC1 for the output root of read-only media, and a progress line
// shown while a run is under way. Lives as long as the window.
class RenameRunWindow final : public QObject, public RenameRunHost {
    Q_OBJECT
  public:
    explicit RenameRunWindow(MainWindow& window);
    ~RenameRunWindow() override;

    // The window's one instance, made on first use; it keeps the output
    // root of read-only media for as long as the window lives.
    static RenameRunWindow& Of(MainWindow& window);

    // The click of CmdRenamer.
    RunReport CmdRenamerClick();

    // The main window's procedure that opens the folder browser with (when
    // isCreatShow) the Create button; an empty strTip is replaced by the
    // browser's default title, which the caller's variable receives too.
    QString BrowseCreateFold(const QString& InitDir, QString& strTip, bool isCreatShow) override;

    BFFC& BFFC1() { return bffc_; }
    const RenameRun& Run() const { return run_; }
    QLabel* ProgressLine() const { return progress_.Label(); }

    // RenameRunHost
    void DisableAllControls() override;
    void EnableAllControls() override;
    void SetPrefixFrameEnabled(bool enabled) override;
    void SetSuffixFrameEnabled(bool enabled) override;
    QString DriveText() const override;
    QString FolderPath() const override;
    void SetFolderPath(const QString& folder) override;
    QString CurrentPathLabel() const override;
    QStringList FileNames() const override;
    QString Pattern() const override;
    void RefreshFileList() override;
    FolderHandle FileListFolder() const override;
    FolderList& WalkFolders() override;
    RenameOptions Options() const override;
    UserHost& User() override;
    void WriteSetting(const QString& section, const QString& key, const QString& value) override;
    void ShowProgress(const RunProgress& progress) override;

  private:
    MainWindow& window_;
    IndexedDiskFileMover mover_;
    RenameRun run_;
    BFFC bffc_;
    RunProgressLine progress_;
    ProgressFlushingUser user_;
};

}  // namespace quillon
