#pragma once

#include <QString>

namespace quillon {

// What the core needs from whoever shows it to a user: the window implements
// it with modal message boxes, tests with scripted answers, the command line
// with fixed answers. The core never includes a widget header.

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Question, Stop, Exclamation, Information };

// The answers keep the platform's numbers that the rules are written with.
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

class UserHost {
  public:
    virtual ~UserHost() = default;

    // A modal message box; returns the button pressed.
    virtual Answer Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) = 0;

    // Lets queued window events run once (repainting during long runs).
    virtual void ProcessEvents() = 0;

    // True once the user has ended the program while a run was going on
    // (the window closed during an event round). Runs stop after the file in
    // hand instead of renaming on behind a window that has gone.
    virtual bool StopRequested() const { return false; }

    // Convenience: a message with an OK button only.
    void Tell(const QString& title, const QString& text, Icon icon = Icon::None) {
        Ask(title, text, Buttons::Ok, icon);
    }
};

// A host for runs nobody watches: answers every question with one fixed
// answer and processes no events.
class FixedAnswerHost : public UserHost {
  public:
    explicit FixedAnswerHost(Answer answer = Answer::Yes) : answer_(answer) {}
    Answer Ask(const QString&, const QString&, Buttons, Icon) override { return answer_; }
    void ProcessEvents() override {}

  private:
    Answer answer_;
};

}  // namespace quillon
