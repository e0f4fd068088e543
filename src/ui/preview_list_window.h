#pragma once

#include <QAbstractTableModel>
#include <QFutureWatcher>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "rename/engine/run_plan.h"
#include "ui/widget_language_window.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace quillon {

class MainWindow;

// The texts of the note column and the summary line, from the message
// catalogue of the current language.
struct PreviewTexts {
    QString numbered;
    QString unchanged;
    QString failing;
    QString summary;  // %1 files, %2 renamed, %3 numbered, %4 unchanged, %5 failing
    QString computing;
    QString refused;
    QString walkFailed;
    QString noPinyinTable;
    QString noSpaceInName;
    QString noPageTitle;
    QString noFolderName;

    static PreviewTexts FromCatalogue();
};

// The rows of a plan as a table: folder, old name, new name, note. The view
// draws only the rows on screen, so a plan of 100,000 files costs no widget
// per row.
class PreviewListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { FolderColumn, OldNameColumn, NewNameColumn, NoteColumn, ColumnCount };

    explicit PreviewListModel(QObject* parent = nullptr);

    void SetPlan(std::shared_ptr<const RunPlan> plan);
    const RunPlan* Plan() const { return plan_.get(); }
    void SetTexts(const PreviewTexts& texts);
    QString NoteOf(const PlanRow& row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

  private:
    std::shared_ptr<const RunPlan> plan_;
    PreviewTexts texts_;
    std::array<QString, ColumnCount> headers_;
};

// The preview list frmPreview: every file the rename run (or the format-name
// run, on the formatting side) would touch, with its new name, computed off
// the window's thread by the runs' own decision path over a simulation. It
// follows every change of the main window's folder, pattern and options; a
// newer change cancels the computation under way. Its two buttons start the
// main window's runs.
class PreviewListWindow final : public QWidget {
    Q_OBJECT
  public:
    enum class Side { Rename = 0, Format = 1 };

    explicit PreviewListWindow(MainWindow& window);
    ~PreviewListWindow() override;

    // The main window's one instance, made on first use.
    static PreviewListWindow& Of(MainWindow& window);

    // Shows the window (or brings it up) and computes the list.
    void Open();

    Side CurrentSide() const;
    void SetSide(Side side);
    bool Computing() const { return computing_; }
    const PreviewListModel& Model() const { return *model_; }
    QLabel* SummaryLine() const { return LblSummary; }
    QPushButton* RenameButton() const { return CmdRenamer; }
    QPushButton* FormatButton() const { return CmdFormatName; }
    QTableView* List() const { return List1; }
    WidgetLanguageWindow& Language() { return language_; }

    // Starts a computation now rather than after the pending-change delay.
    void ComputeNow();

  Q_SIGNALS:
    // A computation's rows are shown (older, replaced ones never are).
    void PlanShown();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void BuildControls();
    void FollowMainWindow();
    void Changed(Side side);
    void Schedule();
    void Compute();
    void Finished(quint64 generation, QFutureWatcher<RunPlan>* watcher);
    void ShowSummary();
    bool RunGoing() const;
    void RunFromHere(Side side);

    MainWindow& window_;
    WidgetLanguageWindow language_;
    std::array<QRadioButton*, 2> OptSide{};
    QLabel* LblSummary = nullptr;
    QTableView* List1 = nullptr;
    QPushButton* CmdRenamer = nullptr;
    QPushButton* CmdFormatName = nullptr;
    QPushButton* CmdClose = nullptr;

    PreviewListModel* model_ = nullptr;
    PreviewTexts texts_;
    QTimer pending_;
    quint64 generation_ = 0;
    std::shared_ptr<PlanCancel> cancel_;
    QList<QFutureWatcher<RunPlan>*> watchers_;
    bool computing_ = false;
    bool staleAfterRun_ = false;
};

}  // namespace quillon
