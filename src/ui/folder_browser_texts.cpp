#include "ui/folder_browser_texts.h"

#include "platform/program_info.h"

namespace quillon {

FolderBrowserTexts CatalogueBrowserTexts() {
    FolderBrowserTexts texts;
    texts.warningTitle = ApplicationTitle();
    return texts;
}

}  // namespace quillon
