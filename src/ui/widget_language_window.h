#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "lang/control_model.h"

class QObject;
class QWidget;

namespace quillon {

// The language view of one Qt window. A window builds one of these and
// declares each control once, in the window's own order:
//
//   language_.AddControl("Option2", 3, ControlKind::OptionButton, ui.option2_3);
//   language_.AddControl("mnuFile", ControlKind::Menu, fileMenu);
//
// Widgets by kind: Label QLabel; OptionButton QRadioButton; CheckBox
// QCheckBox; CommandButton QPushButton (any QAbstractButton); Menu QMenu or
// QAction; Frame QGroupBox; TextBox QLineEdit, QTextEdit or QPlainTextEdit;
// ComboBox QComboBox; ListView QTreeWidget, QTableWidget, or a QTableView
// whose model takes header data; TabStrip and SSTab QTabWidget or QTabBar;
// Other anything. The object is watched, so a
// control destroyed before the window is skipped.
//
// The window adds itself to LoadedWindows() on construction and removes
// itself on destruction.
class WidgetLanguageWindow : public LanguageWindow {
  public:
    WidgetLanguageWindow(QWidget* window, QString name);
    ~WidgetLanguageWindow() override;
    WidgetLanguageWindow(const WidgetLanguageWindow&) = delete;
    WidgetLanguageWindow& operator=(const WidgetLanguageWindow&) = delete;

    void AddControl(const QString& name, int index, ControlKind kind, QObject* object);
    void AddControl(const QString& name, ControlKind kind, QObject* object) {
        AddControl(name, -1, kind, object);
    }

    QString Name() const override { return name_; }
    bool IsShown() const override;
    void SetFontSize(double points) override;
    void SetTitle(const QString& title) override;
    std::vector<LanguageControl*> Controls() const override;

    QWidget* Widget() const { return window_; }

  private:
    QPointer<QWidget> window_;
    QString name_;
    std::vector<std::unique_ptr<LanguageControl>> controls_;
};

}  // namespace quillon
