/*
 * Implements the default BrowserPrompts with Qt's static modal dialogs: a text input box for the
 * new folder's name and a warning message box, each over the given parent.
 */
#include "ui/browser_prompts.h"

#include <QInputDialog>
#include <QMessageBox>

namespace quillon {
namespace {

class WidgetPrompts final : public BrowserPrompts {
  public:
    QString AskFolderName(QWidget* parent, const QString& title, const QString& prompt) override {
        bool ok = false;
        const QString name =
            QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, {}, &ok);
        // A cancelled input box answers an empty text, the same as a box confirmed while empty.
        return ok ? name : QString();
    }

    void Warn(QWidget* parent, const QString& title, const QString& text) override {
        QMessageBox::warning(parent, title, text);
    }
};

}  // namespace

BrowserPrompts& DefaultBrowserPrompts() {
    // A function-local static, so every caller shares one instance, built on first use.
    static WidgetPrompts prompts;
    return prompts;
}

}  // namespace quillon
