#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quillon {

class BrowserPrompts;
class FolderBrowserDialog;

// The folder-browse component the main window carries as BFFC1. The caller
// sets the properties, then calls SaveBrowse (with the Create button when
// ShowCreate) or OpenBrowse (with the include-subfolders box when
// ShowRecurse). Both answer the chosen folder, empty when cancelled.
class BFFC {
  public:
    BFFC();
    explicit BFFC(BrowserPrompts& prompts);

    QWidget* ParentForm = nullptr;  // The owner forms window
    bool ShowCreate = false;        // Shows/Hides the create new folder button
    bool ShowRecurse = false;       // Shows/Hides the Recurse Checkbox
    QString Title;                  // Descriptive text on the dialog
    QString InitDir;                // the initial directory

    // Whether the include-subfolders box was ticked when the last browse
    // of the program closed (false after a browse that hid the box).
    bool DoRecurse() const;

    QString SaveBrowse();
    QString OpenBrowse();

  private:
    BrowserPrompts& prompts_;
};

// The browse behind both methods. An empty title reads "Select a Folder",
// an empty initial folder the file-system root.
QString Browse(QWidget* owner, bool create, bool recurse, const QString& initialFolder,
               const QString& title, BrowserPrompts& prompts);

// How an open browser is run: by default modally. Tests drive the dialog
// and answer its result code (QDialog::Accepted or Rejected) instead.
using FolderDialogRunner = std::function<int(FolderBrowserDialog& dialog)>;
void SetFolderDialogRunnerForTesting(FolderDialogRunner runner);  // empty restores exec()

}  // namespace quillon
