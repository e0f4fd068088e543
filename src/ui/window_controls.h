#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

#include "lang/control_model.h"

class QWidget;

namespace quillon {

// One control of a window for the window-wide operations (re-layout,
// disable and enable): the same name, index and kind the language code
// sees, the widget or menu action behind it, and whether it sits directly on
// the window (rather than inside a frame, or in a menu).
struct WindowControl {
    QString name;
    int index = -1;
    ControlKind kind = ControlKind::Other;
    QPointer<QObject> object;
    bool onWindow = false;

    QWidget* Widget() const;  // null for menu entries
};

// A window's controls in the window's own order, as the window declared them.
using WindowControls = std::vector<WindowControl>;

// Whether a control is enabled by its own flag, whatever its frame says.
bool OwnEnabled(const QObject* object);
void SetOwnEnabled(QObject* object, bool enabled);

// The tag text every control carries (kept as a dynamic property "Tag").
QString Tag(const QObject* object);
void SetTag(QObject* object, const QString& tag);

}  // namespace quillon
