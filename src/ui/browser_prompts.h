#pragma once

#include <QString>

class QWidget;

namespace quillon {

// The two small modal questions the folder browser asks while it is open:
// the new folder's name and a warning. Behind an interface so that tests
// answer them without a display loop.
class BrowserPrompts {
  public:
    virtual ~BrowserPrompts() = default;

    // The name typed by the user; empty when cancelled or left empty.
    virtual QString AskFolderName(QWidget* parent, const QString& title, const QString& prompt) = 0;

    // A warning with an OK button, titled with the application's title.
    virtual void Warn(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The real prompts: an input box and a message box with the exclamation icon.
BrowserPrompts& DefaultBrowserPrompts();

}  // namespace quillon
