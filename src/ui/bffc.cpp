#include "ui/bffc.h"

#include <QDir>
#include <QRect>

#include "ui/browser_prompts.h"
#include "ui/folder_browser_dialog.h"
#include "ui/folder_browser_texts.h"

namespace quillon {
namespace {

// Shared by every browse of the program, like the dialog's own memory:
// the include-subfolders answer, and once a folder has been created the
// place where the browser stood, so later browsers open there too.
struct BrowserMemory {
    bool recurseChoice = false;
    bool keepGeometry = false;
    QRect geometry;
};

BrowserMemory& Memory() {
    static BrowserMemory memory;
    return memory;
}

FolderDialogRunner& Runner() {
    static FolderDialogRunner runner;
    return runner;
}

}  // namespace

BFFC::BFFC() : BFFC(DefaultBrowserPrompts()) {}

BFFC::BFFC(BrowserPrompts& prompts) : prompts_(prompts) {}

bool BFFC::DoRecurse() const {
    return Memory().recurseChoice;
}

QString BFFC::SaveBrowse() {
    return Browse(ParentForm, ShowCreate, false, InitDir, Title, prompts_);
}

QString BFFC::OpenBrowse() {
    return Browse(ParentForm, false, ShowRecurse, InitDir, Title, prompts_);
}

QString Browse(QWidget* owner, bool create, bool recurse, const QString& initialFolder,
               const QString& title, BrowserPrompts& prompts) {
    const QString caption = title.isEmpty() ? QStringLiteral("Select a Folder") : title;
    const QString start = initialFolder.isEmpty() ? QDir::rootPath() : initialFolder;

    FolderBrowserDialog dialog(owner, caption, start, create, recurse, CatalogueBrowserTexts(),
                               prompts);
    if (Memory().keepGeometry) dialog.setGeometry(Memory().geometry);

    const int code = Runner() ? Runner()(dialog) : dialog.exec();
    dialog.setResult(code);

    Memory().recurseChoice = dialog.RecurseChecked();
    if (dialog.CreatedFolder()) {
        Memory().keepGeometry = true;
        Memory().geometry = dialog.geometry();
    }
    return dialog.Answer();
}

void SetFolderDialogRunnerForTesting(FolderDialogRunner runner) {
    Runner() = std::move(runner);
}

}  // namespace quillon
