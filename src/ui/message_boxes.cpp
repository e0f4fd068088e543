/*
 * Converts the program's own Buttons, Icon and Answer values to Qt message-box terms and back.
 * DialogMessageBoxes shows a real modal QMessageBox. ScriptedMessageBoxes hands out queued answers
 * in order and records every box it is asked to show. When no button answer is available, both
 * fall back to DismissAnswer, so a closed dialog and an exhausted script give the same answer.
 */
#include "ui/message_boxes.h"

#include <QMessageBox>

#include "ui/focus_mark.h"

namespace quillon {

namespace {

// Each Buttons value maps to the Qt button set it names. The trailing return only covers a value
// outside the enum.
QMessageBox::StandardButtons ToStandard(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return QMessageBox::Ok;
        case Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Stop maps to Qt's Critical icon and Exclamation to Warning. A value outside the enum falls
// through to NoIcon.
QMessageBox::Icon ToStandard(Icon icon) {
    switch (icon) {
        case Icon::None:
            return QMessageBox::NoIcon;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::Stop:
            return QMessageBox::Critical;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// What a box answers when it is closed without a button.
Answer DismissAnswer(Buttons buttons) {
    // Picks the most cautious answer the set offers: Cancel when present, else No, else Ok for a
    // lone Ok box.
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
            return Answer::Cancel;
        case Buttons::YesNo:
            return Answer::No;
    }
    return Answer::Ok;
}

class DialogMessageBoxes : public MessageBoxes {
  public:
    Answer Show(QWidget* parent, const QString& title, const QString& text, Buttons buttons,
                Icon icon) override {
        // Messages break lines with CR LF; Qt shows a lone LF correctly.
        QString shown = text;
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        QMessageBox box(ToStandard(icon), title, shown, ToStandard(buttons), parent);
        // A message is text: a "<TITLE>" in it is shown, not taken for markup.
        box.setTextFormat(Qt::PlainText);
        // The mark is created with the box as its argument. This function keeps no pointer to it
        // and never deletes it.
        new FocusMark(&box);
        // exec reports the standard button that ended the box. Any other result is treated as a
        // dismissal and mapped through DismissAnswer.
        switch (box.exec()) {
            case QMessageBox::Ok:
                return Answer::Ok;
            case QMessageBox::Cancel:
                return Answer::Cancel;
            case QMessageBox::Yes:
                return Answer::Yes;
            case QMessageBox::No:
                return Answer::No;
            default:
                return DismissAnswer(buttons);
        }
    }
};

}  // namespace

std::unique_ptr<MessageBoxes> MakeDialogMessageBoxes() {
    return std::make_unique<DialogMessageBoxes>();
}

Answer ScriptedMessageBoxes::Show(QWidget* /*parent*/, const QString& title, const QString& text,
                                  Buttons buttons, Icon icon) {
    shown_.push_back({title, text, buttons, icon});
    // The box is recorded before any answer is chosen, so ShownBoxes also lists boxes answered by
    // the fallback. For example, a YesNo box with an empty script answers No.
    if (answers_.empty()) return DismissAnswer(buttons);
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace quillon
