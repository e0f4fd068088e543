#pragma once

#include <QList>
#include <QString>

#include "platform/user_host.h"

namespace quillon::testing {

// Records every message box of a format run and answers with a script
// (Yes once the script is used up).
class RecordingHost : public UserHost {
  public:
    struct Shown {
        QString title;
        QString text;
        Buttons buttons;
        Icon icon;
    };

    Answer Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) override {
        shown.append({title, text, buttons, icon});
        return answers.isEmpty() ? Answer::Yes : answers.takeFirst();
    }
    void ProcessEvents() override { ++eventRounds; }
    bool StopRequested() const override {
        return stopAfterRounds >= 0 && eventRounds >= stopAfterRounds;
    }

    QList<Answer> answers;
    QList<Shown> shown;
    int eventRounds = 0;
    int stopAfterRounds = -1;  // the program ends after this many event rounds
};

}  // namespace quillon::testing
