#include "ui/accessible_combo_box.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace quillon {

namespace {

class NamedComboBox : public QAccessibleWidget {
  public:
    explicit NamedComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return Box()->currentText();
        // Unnamed boxes keep what Qt answers: their entry.
        if (kind == QAccessible::Name && Box()->accessibleName().isEmpty()) {
            return Box()->currentText();
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override {
        return QStringList(showMenuAction()) << QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            Box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// Asked for every class of the object from the most derived up, so boxes
// derived from QComboBox are caught at their own class.
QAccessibleInterface* NamedComboBoxFactory(const QString& /*className*/, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    // Interfaces are made once and kept, sometimes before the box is named.
    return box != nullptr ? new NamedComboBox(box) : nullptr;
}

}  // namespace

void UseNamedComboBoxes() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(NamedComboBoxFactory);
}

}  // namespace quillon
