/*
 * Builds the preview window that lists what a rename run or format-name run would do. Changes in
 * the main window restart a zero-delay single-shot timer. Compute then copies the main window's
 * settings into a request and runs PlanRename or PlanFormat on a worker thread, with a fresh
 * cancel flag and generation number. Finished shows only the latest, uncancelled result, handing
 * it to PreviewListModel, which maps plan rows to four columns. While a main-window run is going,
 * computing is deferred until its rename button is enabled again.
 */
#include "ui/preview_list_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "format/format_plan.h"
#include "lang/ini.h"
#include "lang/language_apply.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "textutil/path_functions.h"
#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/format_run_window.h"
#include "ui/main_window.h"
#include "ui/rename_run_window.h"

namespace quillon {
namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The size is stored under this key in the "default" section as "width,height". It is written on
// every hide and read back at construction.
const QString kSizeKey = QStringLiteral("PreviewSize");
const QSize kDefaultSize(680, 440);

// For example, "800, 600" gives 800x600 because the parts are trimmed. "150,600" falls back to
// 680x440 because the width is under 200, and "abc" does too because it splits into one part. A
// non-numeric part converts to 0, which also fails the minimum.
QSize StoredSize() {
    const QStringList parts =
        ReadIni(QStringLiteral("default"), kSizeKey, IniFile(), QString()).split(QLatin1Char(','));
    if (parts.size() != 2) return kDefaultSize;
    const QSize size(parts[0].trimmed().toInt(), parts[1].trimmed().toInt());
    return size.width() >= 200 && size.height() >= 150 ? size : kDefaultSize;
}

}  // namespace

// Every text is read fresh from the catalogue. The window calls this on first show and after each
// language change.
PreviewTexts PreviewTexts::FromCatalogue() {
    PreviewTexts texts;
    texts.numbered = GetMessage(msg::kPreviewNumbered);
    texts.unchanged = GetMessage(msg::kPreviewUnchanged);
    texts.failing = GetMessage(msg::kPreviewFailing);
    texts.summary = GetMessage(msg::kPreviewSummary);
    texts.computing = GetMessage(msg::kPreviewComputing);
    texts.refused = GetMessage(msg::kCannotRenameHere);
    texts.walkFailed = GetMessage(msg::kPreviewWalkFailed);
    texts.noPinyinTable = GetMessage(msg::kPreviewNoPinyinTable);
    texts.noSpaceInName = GetMessage(msg::kPreviewNoSpace);
    texts.noPageTitle = GetMessage(msg::kPreviewNoPageTitle);
    texts.noFolderName = GetMessage(msg::kPreviewNoFolderName);
    return texts;
}

PreviewListModel::PreviewListModel(QObject* parent) : QAbstractTableModel(parent) {
    // The fixed headers are only a starting point; setHeaderData can replace each one later.
    headers_ = {Utf8("所在目录"), Utf8("原文件名"), Utf8("新文件名"), Utf8("说明")};
}

void PreviewListModel::SetPlan(std::shared_ptr<const RunPlan> plan) {
    // A full reset makes views drop every index at once. Passing a null plan leaves an empty
    // table.
    beginResetModel();
    plan_ = std::move(plan);
    endResetModel();
}

void PreviewListModel::SetTexts(const PreviewTexts& texts) {
    texts_ = texts;
    // Only the note column depends on these texts, so only it is announced as changed. An empty
    // model emits nothing.
    if (rowCount() > 0) Q_EMIT dataChanged(index(0, NoteColumn), index(rowCount() - 1, NoteColumn));
}

QString PreviewListModel::NoteOf(const PlanRow& row) const {
    // The mark is decided first, and only Unchanged rows consult the note. For example, an
    // Unchanged row with NoPageTitle shows the unchanged text, a space, then the noPageTitle text.
    // Failing rows append their own reason.
    switch (row.mark) {
        case PlanMark::Renamed:
            return {};
        case PlanMark::Numbered:
            return texts_.numbered;
        case PlanMark::Failing:
            return texts_.failing + QLatin1Char(' ') + row.reason;
        case PlanMark::Unchanged:
            break;
    }
    switch (row.note) {
        case PlanNote::NoPinyinTable:
            return texts_.unchanged + QLatin1Char(' ') + texts_.noPinyinTable;
        case PlanNote::NoSpaceInName:
            return texts_.unchanged + QLatin1Char(' ') + texts_.noSpaceInName;
        case PlanNote::NoPageTitle:
            return texts_.unchanged + QLatin1Char(' ') + texts_.noPageTitle;
        case PlanNote::NoFolderName:
            return texts_.unchanged + QLatin1Char(' ') + texts_.noFolderName;
        case PlanNote::None:
            break;
    }
    return texts_.unchanged;
}

int PreviewListModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children, and with no plan there are zero rows.
    return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->rows.size());
}

int PreviewListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreviewListModel::data(const QModelIndex& index, int role) const {
    // This guard returns an empty value for an index that does not fall on a row of the current
    // plan.
    if (!index.isValid() || !plan_ || index.row() >= plan_->rows.size()) return {};
    const PlanRow& row = plan_->rows.at(index.row());
    // The tooltip repeats the display text, so a middle-elided long name can still be read in
    // full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        switch (index.column()) {
            case FolderColumn:
                return row.folder;
            case OldNameColumn:
                return row.oldName;
            case NewNameColumn:
                return row.newName;
            case NoteColumn:
                return NoteOf(row);
            default:
                return {};
        }
    }
    if (role == Qt::ForegroundRole) {
        // Renamed rows return an empty value and so keep the view's default colour.
        switch (row.mark) {
            case PlanMark::Numbered:
                return QColor(0xa0, 0x50, 0x00);
            case PlanMark::Failing:
                return QColor(Qt::red);
            case PlanMark::Unchanged:
                return QColor(Qt::darkGray);
            case PlanMark::Renamed:
                return {};
        }
    }
    return {};
}

QVariant PreviewListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display headers are served; the vertical header is hidden.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section < 0 || section >= ColumnCount) return {};
    return headers_[section];
}

bool PreviewListModel::setHeaderData(int section, Qt::Orientation orientation,
                                     const QVariant& value, int role) {
    // EditRole and DisplayRole are accepted alike. Any other role or an out-of-range section
    // returns false and emits nothing.
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    if (section < 0 || section >= ColumnCount) return false;
    headers_[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

// The Qt::Window flag makes this a separate top-level window whose parent is the main window,
// which is how Of finds it later.
PreviewListWindow::PreviewListWindow(MainWindow& window)
    : QWidget(&window, Qt::Window),
      window_(window),
      language_(this, QStringLiteral("frmPreview")),
      model_(new PreviewListModel(this)) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(Utf8("预览改名结果"));
    setWindowIcon(window.windowIcon());
    BuildControls();
    resize(StoredSize());

    // Changes come in bursts (one click sets several boxes): they are
    // gathered and computed once the burst is over.
    pending_.setSingleShot(true);
    // A zero interval fires once the event loop is free again. Each signal of a burst restarts the
    // timer, so the whole burst yields one Compute.
    pending_.setInterval(0);
    connect(&pending_, &QTimer::timeout, this, &PreviewListWindow::Compute);
    FollowMainWindow();
}

PreviewListWindow::~PreviewListWindow() {
    // The shared flag is raised so workers can stop early, then the destructor blocks until each
    // outstanding computation has returned.
    if (cancel_) cancel_->store(true);
    for (QFutureWatcher<RunPlan>* watcher : watchers_) watcher->waitForFinished();
}

PreviewListWindow& PreviewListWindow::Of(MainWindow& window) {
    // Only direct children are searched. A newly made window has the main window as parent, so the
    // next call finds it.
    auto* existing = window.findChild<PreviewListWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return existing != nullptr ? *existing : *new PreviewListWindow(window);
}

void PreviewListWindow::BuildControls() {
    auto* layout = new QVBoxLayout(this);

    auto* sides = new QHBoxLayout;
    // The array index equals the Side value (0 and 1), which SetSide and CurrentSide rely on.
    OptSide[0] = new QRadioButton(Utf8("按改名选项"), this);
    OptSide[1] = new QRadioButton(Utf8("按特殊功能"), this);
    OptSide[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        sides->addWidget(OptSide[i]);
        language_.AddControl(QStringLiteral("OptSide"), i, ControlKind::OptionButton, OptSide[i]);
        // The connection uses clicked, not toggled, so only a user's pick reschedules. setChecked
        // from SetSide does not emit clicked.
        connect(OptSide[i], &QRadioButton::clicked, this, &PreviewListWindow::Schedule);
    }
    sides->addStretch();
    layout->addLayout(sides);

    LblSummary = new QLabel(this);
    LblSummary->setObjectName(QStringLiteral("LblSummary"));
    layout->addWidget(LblSummary);

    List1 = new QTableView(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setModel(model_);
    List1->setWordWrap(false);
    List1->setTextElideMode(Qt::ElideMiddle);
    List1->setSelectionBehavior(QAbstractItemView::SelectRows);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List1->verticalHeader()->hide();
    // Fixed row heights: the view places 100,000 rows without measuring any.
    List1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is one font line plus 4 pixels.
    List1->verticalHeader()->setDefaultSectionSize(List1->fontMetrics().height() + 4);
    // Whatever width the first three columns leave goes to the note column.
    List1->horizontalHeader()->setStretchLastSection(true);
    List1->setColumnWidth(PreviewListModel::FolderColumn, 120);
    List1->setColumnWidth(PreviewListModel::OldNameColumn, 200);
    List1->setColumnWidth(PreviewListModel::NewNameColumn, 200);
    language_.AddControl(QStringLiteral("List1"), ControlKind::ListView, List1);
    layout->addWidget(List1, 1);

    auto* buttons = new QHBoxLayout;
    CmdRenamer = new QPushButton(Utf8("开始改名"), this);
    CmdFormatName = new QPushButton(Utf8("格式化文件名"), this);
    CmdClose = new QPushButton(Utf8("关闭"), this);
    buttons->addWidget(CmdRenamer);
    buttons->addWidget(CmdFormatName);
    buttons->addStretch();
    buttons->addWidget(CmdClose);
    layout->addLayout(buttons);
    language_.AddControl(QStringLiteral("CmdRenamer"), ControlKind::CommandButton, CmdRenamer);
    language_.AddControl(QStringLiteral("CmdFormatName"), ControlKind::CommandButton,
                         CmdFormatName);
    language_.AddControl(QStringLiteral("CmdClose"), ControlKind::CommandButton, CmdClose);
    connect(CmdRenamer, &QPushButton::clicked, this, [this] { RunFromHere(Side::Rename); });
    connect(CmdFormatName, &QPushButton::clicked, this, [this] { RunFromHere(Side::Format); });
    connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void PreviewListWindow::FollowMainWindow() {
    MainControls& ui = window_.Controls();
    // Folder, pattern and every refresh of the file list (after a run, too).
    connect(ui.File3->model(), &QAbstractItemModel::modelReset, this, &PreviewListWindow::Schedule);
    // A change to a main-window control first switches the preview to the side that control
    // belongs to. For example, a Combo5 change flips the preview to Format.
    auto renameSide = [this] { Changed(Side::Rename); };
    auto formatSide = [this] { Changed(Side::Format); };
    for (auto* button : ui.Option1) connect(button, &QRadioButton::toggled, this, renameSide);
    for (auto* button : ui.Option2) connect(button, &QRadioButton::toggled, this, renameSide);
    for (auto* button : ui.Option3) connect(button, &QRadioButton::toggled, this, renameSide);
    for (QLineEdit* box : {ui.Txtnewprefix, ui.TxtIncrement, ui.TxtNewpostfix})
        connect(box, &QLineEdit::textChanged, this, renameSide);
    connect(ui.ChkNoCounter, &QCheckBox::toggled, this, renameSide);
    connect(ui.ChkRenSubdirs2, &QCheckBox::toggled, this, renameSide);
    connect(ui.Combo5, &QComboBox::currentIndexChanged, this, formatSide);
    connect(ui.ChkRenSubdirs, &QCheckBox::toggled, this, formatSide);
    // A run disables the rename button for its length: the list waits for
    // the run, and its own buttons are off meanwhile.
    ui.CmdRenamer->installEventFilter(this);
}

void PreviewListWindow::Open() {
    // Only a window that was hidden gets its language, texts and list refreshed; a window already
    // on screen is just raised. The computation starts directly, bypassing the timer.
    const bool wasShown = isVisible();
    show();
    raise();
    activateWindow();
    if (!wasShown) {
        ApplyLanguageToForm(language_);
        texts_ = PreviewTexts::FromCatalogue();
        model_->SetTexts(texts_);
        Compute();
    }
}

PreviewListWindow::Side PreviewListWindow::CurrentSide() const {
    return OptSide[1]->isChecked() ? Side::Format : Side::Rename;
}

void PreviewListWindow::SetSide(Side side) {
    OptSide[static_cast<int>(side)]->setChecked(true);
}

void PreviewListWindow::Changed(Side side) {
    SetSide(side);
    Schedule();
}

void PreviewListWindow::Schedule() {
    // A hidden window ignores changes, because the next Open computes anyway.
    if (isVisible()) pending_.start();
}

void PreviewListWindow::ComputeNow() {
    // The pending timer is stopped so the same burst does not compute a second time.
    pending_.stop();
    Compute();
}

bool PreviewListWindow::RunGoing() const {
    // A run is recognised only by the main window's rename button being disabled.
    return !window_.Controls().CmdRenamer->isEnabled();
}

void PreviewListWindow::Compute() {
    // During a run, the list is only marked stale. eventFilter schedules the computation once the
    // button is enabled again.
    if (RunGoing()) {
        staleAfterRun_ = true;
        return;
    }
    // The previous computation is told to stop, and each computation gets its own flag. The
    // incremented generation lets Finished recognise the latest one.
    if (cancel_) cancel_->store(true);
    auto cancel = std::make_shared<PlanCancel>(false);
    cancel_ = cancel;
    const quint64 generation = ++generation_;
    computing_ = true;
    ShowSummary();

    const MainControls& ui = window_.Controls();
    // The watcher is parented to this window and kept in watchers_, so the destructor can wait for
    // it.
    auto* watcher = new QFutureWatcher<RunPlan>(this);
    watchers_.append(watcher);
    connect(watcher, &QFutureWatcher<RunPlan>::finished, this,
            [this, generation, watcher] { Finished(generation, watcher); });
    if (CurrentSide() == Side::Rename) {
        RenamePlanRequest request;
        request.folder = ui.Dir3->Path();
        request.driveText = ui.Drive3->currentText();
        request.pattern = ui.File3->Pattern();
        request.options = ReadRenameOptions(window_);
        // Without subfolders, the request starts from the entries of the file list's filter.
        if (!request.options.subfolders) request.startNames = ui.File3->Filter().Entries();
        watcher->setFuture(
            QtConcurrent::run([request, cancel] { return PlanRename(request, cancel.get()); }));
    } else {
        FormatPlanRequest request;
        request.operationIndex = ui.Combo5->currentIndex();
        // The format request gets the folder with a trailing backslash added by AddBackslash; the
        // rename request takes the path as it is.
        request.folder = AddBackslash(ui.Dir3->Path());
        request.driveText = ui.Drive3->currentText();
        request.pattern = ui.File3->Pattern();
        request.includeSubfolders = ui.ChkRenSubdirs->isChecked();
        watcher->setFuture(
            QtConcurrent::run([request, cancel] { return PlanFormat(request, cancel.get()); }));
    }
}

void PreviewListWindow::Finished(quint64 generation, QFutureWatcher<RunPlan>* watcher) {
    // Every watcher is removed and scheduled for deletion, including those whose results are
    // discarded.
    watchers_.removeOne(watcher);
    watcher->deleteLater();
    // A newer change has asked again: this answer is out of date.
    if (generation != generation_) return;
    // The result is copied into a shared const plan, which the model then keeps.
    auto plan = std::make_shared<const RunPlan>(watcher->result());
    if (plan->status == RunPlan::Status::Cancelled) return;
    computing_ = false;
    model_->SetPlan(plan);
    // The folder column is shown only for plans that cover subfolders.
    List1->setColumnHidden(PreviewListModel::FolderColumn, !plan->subfolders);
    ShowSummary();
    Q_EMIT PlanShown();
}

void PreviewListWindow::ShowSummary() {
    // The list is disabled while computing, but its previous rows stay visible.
    List1->setEnabled(!computing_);
    if (computing_) {
        LblSummary->setText(texts_.computing);
        return;
    }
    const RunPlan* plan = model_->Plan();
    if (plan == nullptr) {
        LblSummary->clear();
    } else if (plan->status == RunPlan::Status::Refused) {
        LblSummary->setText(texts_.refused);
    } else if (plan->status == RunPlan::Status::WalkFailed) {
        LblSummary->setText(texts_.walkFailed + QLatin1Char(' ') + plan->error);
    } else {
        const PlanSummary& s = plan->summary;
        // Filled by hand: a translation may leave out any of the numbers.
        QString line = texts_.summary;
        // Each %n is replaced by values[n-1], and a missing placeholder is simply skipped. For
        // example, "%1 files, %2 renamed" with 10 files and 7 renamed becomes "10 files, 7
        // renamed".
        const int values[] = {s.files, s.renamed, s.numbered, s.unchanged, s.failing};
        for (int i = 5; i >= 1; --i) {
            line.replace(QLatin1Char('%') + QString::number(i), QString::number(values[i - 1]));
        }
        LblSummary->setText(line);
    }
}

void PreviewListWindow::RunFromHere(Side side) {
    // A new run is refused while one is going. Switching side first keeps the list on the run that
    // was started.
    if (RunGoing()) return;
    SetSide(side);
    if (side == Side::Rename) {
        RenameRunWindow::Of(window_).CmdRenamerClick();
    } else {
        FormatRunWindow::Of(window_).CmdFormatNameClick();
    }
    // If the run has disabled the main rename button by now, Compute only marks the list stale.
    Schedule();
}

bool PreviewListWindow::event(QEvent* event) {
    // A language pick retitles the window: the notes follow it.
    if (event->type() == QEvent::WindowTitleChange && isVisible()) {
        // This happens only while the window is visible; a hidden window takes fresh texts on its
        // next Open.
        texts_ = PreviewTexts::FromCatalogue();
        model_->SetTexts(texts_);
        ShowSummary();
    }
    return QWidget::event(event);
}

bool PreviewListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_.Controls().CmdRenamer && event->type() == QEvent::EnabledChange) {
        // Both of this window's run buttons mirror the main rename button. The first enabling
        // after a deferred change schedules a recompute.
        const bool idle = !RunGoing();
        CmdRenamer->setEnabled(idle);
        CmdFormatName->setEnabled(idle);
        if (idle && staleAfterRun_) {
            staleAfterRun_ = false;
            Schedule();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewListWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding stops any computation under way and stores the current size for the next
    // construction.
    if (cancel_) cancel_->store(true);
    WriteIni(QStringLiteral("default"), kSizeKey,
             QStringLiteral("%1,%2").arg(width()).arg(height()), IniFile());
}

}  // namespace quillon
