/*
 * Decides from a control's kind alone which language-file keys apply to it. It also keeps the
 * program-wide list of loaded windows, each listed once and in load order. The main window is
 * tracked separately, so it can take part while its load step runs, before it is shown.
 */
#include "lang/control_model.h"

#include <algorithm>

namespace quillon {

bool HasLanguageCaption(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::OptionButton:
        case ControlKind::CheckBox:
        case ControlKind::CommandButton:
        case ControlKind::Menu:
        case ControlKind::Frame:
            return true;
        default:
            return false;
    }
}

bool HasLanguageText(ControlKind kind) {
    return kind == ControlKind::TextBox || kind == ControlKind::ComboBox;
}

bool FollowsToolTipSwitch(ControlKind kind) {
    return HasLanguageCaption(kind) || HasLanguageText(kind);
}

QString IndexPart(const LanguageControl& control) {
    if (control.Index() < 0) return {};
    // Index 3 gives "(3)".
    return QStringLiteral("(%1)").arg(control.Index());
}

void WindowRegistry::Add(LanguageWindow* window) {
    if (window == nullptr) return;
    // A repeated Add is ignored, so each window is visited once.
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end()) return;
    windows_.push_back(window);
}

void WindowRegistry::Remove(LanguageWindow* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    // Clearing the pointer and the loading flag keeps TakesPart from matching a window that is
    // gone.
    if (main_ == window) {
        main_ = nullptr;
        mainLoading_ = false;
    }
}

bool WindowRegistry::TakesPart(const LanguageWindow& window) const {
    if (window.IsShown()) return true;
    return mainLoading_ && main_ == &window;
}

WindowRegistry& LoadedWindows() {
    static WindowRegistry registry;
    return registry;
}

}  // namespace quillon
