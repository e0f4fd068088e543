#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <vector>

#include "platform/user_host.h"

class QWidget;

namespace quillon {

// Where the window's modal message boxes come from. The window holds one;
// tests give it scripted answers instead of real boxes.
class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    virtual Answer Show(QWidget* parent, const QString& title, const QString& text, Buttons buttons,
                        Icon icon) = 0;
};

// Real, modal QMessageBox dialogs.
std::unique_ptr<MessageBoxes> MakeDialogMessageBoxes();

// Answers from a script, in order, and a record of every box asked. When
// the script runs out the box answers as a closed dialog would (No, Cancel
// or OK, by buttons).
class ScriptedMessageBoxes : public MessageBoxes {
  public:
    struct Shown {
        QString title;
        QString text;
        Buttons buttons;
        Icon icon;
    };

    void Script(Answer answer) { answers_.push_back(answer); }
    const std::vector<Shown>& ShownBoxes() const { return shown_; }

    Answer Show(QWidget* parent, const QString& title, const QString& text, Buttons buttons,
                Icon icon) override;

  private:
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
};

}  // namespace quillon
