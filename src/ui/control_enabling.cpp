/*
 * Saves and restores the enabled state of a window's controls through each control's tag.
 * DisableAllControls marks the controls that were off already, so that EnableAllControls, called
 * after it, turns on only the others.
 */
#include "ui/control_enabling.h"

namespace quillon {

namespace {

const QString kDisabledTag = QStringLiteral("DISABLED");

void DisableOne(const WindowControl& control) {
    QObject* object = control.object.data();
    if (object == nullptr) return;
    // A control already off gets the mark that keeps it off on restore; a control switched off
    // here gets an empty tag, which clears any mark left by an earlier run.
    if (!OwnEnabled(object)) {
        SetTag(object, kDisabledTag);
    } else {
        SetOwnEnabled(object, false);
        SetTag(object, QString());
    }
}

}  // namespace

void DisableAllControls(const WindowControls& controls) {
    for (const WindowControl& control : controls) {
        if (!control.onWindow) DisableOne(control);
    }
    for (const WindowControl& control : controls) {
        if (control.onWindow) DisableOne(control);
    }
}

void EnableAllControls(const WindowControls& controls) {
    for (const WindowControl& control : controls) {
        QObject* object = control.object.data();
        if (object != nullptr && Tag(object) != kDisabledTag) SetOwnEnabled(object, true);
    }
}

}  // namespace quillon
