#pragma once

#include "ui/folder_browser_dialog.h"

namespace quillon {

// The browser's texts from the current language's message catalogue.
FolderBrowserTexts CatalogueBrowserTexts();

}  // namespace quillon
