#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace quillon {

class BrowserPrompts;

// The texts the browser shows besides its own captions, taken from the
// message catalogue by whoever opens it.
struct FolderBrowserTexts {
    QString createPrompt;  // asks for the new folder's name
    QString createTitle;   // titles that input box
    QString folderExists;  // the name is taken below the selection
    QString cannotCreate;  // the name cannot be made there
    QString warningTitle;  // titles the two warnings
};

// A folder picker: a tree of the file system's folders with the selected
// folder's full path as a status line, OK and Cancel, and optionally a
// Create button (new folder below the selection) or an include-subfolders
// box. Answers the selected folder, or an empty text when cancelled.
class FolderBrowserDialog final : public QDialog {
    Q_OBJECT

  public:
    FolderBrowserDialog(QWidget* owner, const QString& title, const QString& initialFolder,
                        bool showCreate, bool showRecurse, FolderBrowserTexts texts,
                        BrowserPrompts& prompts);

    // The folder selected in the tree, without a trailing separator (except
    // the root itself); empty when nothing is selected.
    QString SelectedFolder() const;
    QString StatusText() const;

    // Selects the folder, or its nearest existing parent when it is missing.
    bool SelectFolder(const QString& path);

    // The Create button's action: asks for a name, then makes that folder
    // below the selection and selects it, or warns and keeps the selection.
    void CreateFolderAction();

    bool RecurseChecked() const;
    bool CreatedFolder() const { return createdFolder_; }
    QPushButton* CreateButton() const { return createButton_; }
    QCheckBox* RecurseBox() const { return recurseBox_; }

    // What the browse answers once the dialog has closed.
    QString Answer() const;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowSelection();
    void KeepSelectionInView();

    BrowserPrompts& prompts_;
    FolderBrowserTexts texts_;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* createButton_ = nullptr;
    QCheckBox* recurseBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    bool createdFolder_ = false;
    bool followSelection_ = true;  // until the user scrolls, clicks or types
    bool scrollPending_ = false;
};

}  // namespace quillon
