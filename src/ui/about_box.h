#pragma once

#include <QDialog>

#include "ui/widget_language_window.h"

class QLabel;
class QPushButton;

namespace quillon {

class UserHost;

// The controls of the About box, by the names its language-file section
// uses.
struct AboutControls {
    QLabel* picIcon = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* Line1_1 = nullptr;  // Line1(1), the grey half of the etched rule
    QLabel* lblDescription = nullptr;
    QLabel* lblTitle = nullptr;
    QWidget* Line1_0 = nullptr;  // Line1(0), the white half
    QLabel* lblVersion = nullptr;
};

// The About box frmAbout: a fixed box without minimise, maximise or close
// button and without a task-bar entry, centred on the screen. Load fills and
// shows it; OK, Enter and Esc close and discard it (finished() is emitted,
// so the owner can show its window again).
class AboutBox : public QDialog {
    Q_OBJECT
  public:
    // The host shows the boxes of the links and the system-information
    // button.
    explicit AboutBox(UserHost& host, QWidget* parent = nullptr);
    ~AboutBox() override;

    // Caption, version, title and description from the messages, then the
    // box is shown, its section of the current language file is put onto it
    // alone, and the version gains the build number.
    void Load();

    AboutControls& Controls() { return ui_; }
    WidgetLanguageWindow& Language() { return language_; }

    // The click handlers.
    void OnCmdSysInfoClick();
    void OnLblDescriptionClick();
    void OnPicIconClick();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildControls();

    UserHost& host_;
    AboutControls ui_;
    WidgetLanguageWindow language_;
    bool centred_ = false;
};

}  // namespace quillon
