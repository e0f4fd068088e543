/*
 * Keeps the Language menu's actions in entries_, with the window's default action at index 0 and
 * one action per language file after it. Each action's trigger calls Pick with its index. Pick
 * switches the language through ClickLanguageEntry, ticks the chosen entry and refills the
 * operation list.
 */
#include "ui/language_menu_adapter.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "lang/message_catalogue.h"

namespace quillon {

void FillFormatList(QComboBox* list) {
    FillFormatList(list, FormatListEntries());
}

void FillFormatList(QComboBox* list, const QStringList& entries) {
    if (list == nullptr) return;
    // Clearing first keeps a refill from adding to the old entries.
    list->clear();
    list->addItems(entries);
    list->setCurrentIndex(0);
}

LanguageMenuAdapter::LanguageMenuAdapter(QMenu* menu, QAction* defaultEntry,
                                         QComboBox* operationList)
    : menu_(menu), operationList_(operationList) {
    // Slot 0 is taken even for a null action, so file entries always start at index 1.
    entries_.emplace_back(defaultEntry);
    if (defaultEntry != nullptr) {
        defaultEntry->setCheckable(true);
        QObject::connect(defaultEntry, &QAction::triggered, defaultEntry, [this] { Pick(0); });
    }
}

void LanguageMenuAdapter::Show(const std::vector<LanguageMenuEntry>& entries) {
    // Entries of an earlier Show go; entry 0 belongs to the window.
    for (size_t i = 1; i < entries_.size(); ++i) delete entries_[i].data();
    entries_.resize(1);

    for (const LanguageMenuEntry& entry : entries) {
        // An entry with index 0 updates the default action instead of adding one, even when there
        // is no menu.
        if (entry.index == 0) {
            if (QAction* action = Entry(0)) {
                action->setVisible(entry.visible);
                action->setChecked(entry.checked);
            }
            continue;
        }
        if (menu_ == nullptr) continue;
        QAction* action = menu_->addAction(entry.caption);
        action->setCheckable(true);
        action->setChecked(entry.checked);
        action->setVisible(entry.visible);
        action->setData(entry.tag);
        // The index is the action's position in entries_, so Entry(index) returns this action.
        const int index = static_cast<int>(entries_.size());
        QObject::connect(action, &QAction::triggered, action, [this, index] { Pick(index); });
        entries_.emplace_back(action);
    }
}

void LanguageMenuAdapter::Pick(int index) {
    const LanguagePick pick = ClickLanguageEntry(index);
    // Tick clears every tick first, so an index outside the entries leaves none ticked.
    Tick(pick.checkedEntry);
    FillFormatList(operationList_, pick.formatList);
}

QAction* LanguageMenuAdapter::Entry(int index) const {
    if (index < 0 || index >= EntryCount()) return nullptr;
    return entries_[static_cast<size_t>(index)].data();
}

void LanguageMenuAdapter::Tick(int index) {
    for (const QPointer<QAction>& action : entries_) {
        if (action != nullptr) action->setChecked(false);
    }
    if (QAction* action = Entry(index)) action->setChecked(true);
}

}  // namespace quillon
