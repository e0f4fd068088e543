#include "ui/folder_browser_texts.h"

#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"

namespace quillon {
namespace {

// No language file holds this entry yet; until one does, the refusal still
// says what went wrong.
constexpr int kFolderNameRefused = 125;

}  // namespace

FolderBrowserTexts CatalogueBrowserTexts() {
    FolderBrowserTexts texts;
    texts.createPrompt = GetMessage(msg::kNewFolderPrompt);
    texts.createTitle = GetMessage(msg::kNewFolderTitle);
    texts.folderExists = GetMessage(msg::kFolderExists);
    texts.cannotCreate = GetMessage(kFolderNameRefused,
                                    QStringLiteral("A folder of this name cannot be made here."));
    texts.warningTitle = ApplicationTitle();
    return texts;
}

}  // namespace quillon
