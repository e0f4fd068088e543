/*
 * Gives WindowControl its widget, reads and sets a control's own enabled flag for widgets and menu
 * actions alike, and keeps each object's tag text as a dynamic property.
 */
#include "ui/window_controls.h"

#include <QAction>
#include <QVariant>
#include <QWidget>

namespace quillon {

namespace {
// The one property name both Tag and SetTag use.
constexpr const char* kTagProperty = "Tag";
}

QWidget* WindowControl::Widget() const {
    return qobject_cast<QWidget*>(object.data());
}

bool OwnEnabled(const QObject* object) {
    if (auto* widget = qobject_cast<const QWidget*>(object)) {
        // isEnabled() also answers false inside a disabled frame.
        return !widget->testAttribute(Qt::WA_ForceDisabled);
    }
    if (auto* action = qobject_cast<const QAction*>(object)) return action->isEnabled();
    // Objects that are neither widget nor action count as disabled.
    return false;
}

void SetOwnEnabled(QObject* object, bool enabled) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        widget->setEnabled(enabled);
    } else if (auto* action = qobject_cast<QAction*>(object)) {
        action->setEnabled(enabled);
    }
}

QString Tag(const QObject* object) {
    // An object without the property gives an empty string.
    return object != nullptr ? object->property(kTagProperty).toString() : QString();
}

void SetTag(QObject* object, const QString& tag) {
    if (object != nullptr) object->setProperty(kTagProperty, tag);
}

}  // namespace quillon
