#pragma once

#include <QPointer>
#include <QStringList>
#include <vector>

#include "lang/language_choice.h"

class QAction;
class QComboBox;
class QMenu;

namespace quillon {

// Fills the operation list with the twelve operation texts of the current
// language (or the ones given) and selects entry 0.
void FillFormatList(QComboBox* list);
void FillFormatList(QComboBox* list, const QStringList& entries);

// The Language menu of the main window. Entry 0 is the window's own
// "&Default" action; Show adds one checkable action per language file after
// it (its tag in QAction::data), and a click on any entry switches the
// language, ticks that entry alone and refills the operation list.
class LanguageMenuAdapter {
  public:
    LanguageMenuAdapter(QMenu* menu, QAction* defaultEntry, QComboBox* operationList);

    void Show(const std::vector<LanguageMenuEntry>& entries);

    // The click of entry `index` (also what a triggered action calls).
    void Pick(int index);

    // Entry `index`, null when there is none.
    QAction* Entry(int index) const;
    int EntryCount() const { return static_cast<int>(entries_.size()); }

  private:
    void Tick(int index);

    QPointer<QMenu> menu_;
    QPointer<QComboBox> operationList_;
    std::vector<QPointer<QAction>> entries_;
};

}  // namespace quillon
