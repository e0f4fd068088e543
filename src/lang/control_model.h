#pragma once

#include <QString>
#include <vector>

namespace quillon {

// What a language file can change on a control is decided by its kind alone,
// so the language code walks any window without knowing its controls.
enum class ControlKind {
    Label,
    OptionButton,
    CheckBox,
    CommandButton,
    Menu,
    Frame,
    TextBox,
    ComboBox,
    ListView,
    TabStrip,
    SSTab,
    Other
};

// Kinds whose caption the language file sets (key "<name>.Caption").
bool HasLanguageCaption(ControlKind kind);
// Kinds whose text the language file sets (key "<name>.Text").
bool HasLanguageText(ControlKind kind);
// The eight caption and text kinds, whose tooltips follow the tooltip switch.
bool FollowsToolTipSwitch(ControlKind kind);

// One control of a window as the language code sees it. The defaults do
// nothing and answer empty, so an adapter implements only what its widget
// has; a property a control lacks is skipped silently.
class LanguageControl {
  public:
    virtual ~LanguageControl() = default;

    virtual ControlKind Kind() const = 0;
    virtual QString Name() const = 0;
    // Position in a control array, -1 for a control outside an array.
    virtual int Index() const = 0;

    virtual QString Caption() const { return {}; }
    virtual void SetCaption(const QString& /*caption*/) {}

    // For a combo box that offers only its list, SetText selects the entry
    // with exactly that text when the list holds it and otherwise does nothing.
    virtual QString Text() const { return {}; }
    virtual void SetText(const QString& /*text*/) {}

    // Menu entries have no tooltip.
    virtual bool HasToolTip() const { return false; }
    virtual QString ToolTip() const { return {}; }
    virtual void SetToolTip(const QString& /*tip*/) {}

    // The name a screen reader reads for a control its caption does not name
    // (key "<name>.AccessibleName"); only controls that carry one take part.
    virtual bool HasAccessibleName() const { return false; }
    virtual QString AccessibleName() const { return {}; }
    virtual void SetAccessibleName(const QString& /*name*/) {}

    // Column headers of a list view, tabs of a tab strip or tabbed dialog,
    // addressed by position from 0.
    virtual int ItemCount() const { return 0; }
    virtual QString ItemText(int /*position*/) const { return {}; }
    virtual void SetItemText(int /*position*/, const QString& /*text*/) {}
};

// "(3)" for a member of a control array, empty otherwise.
QString IndexPart(const LanguageControl& control);

// A window as the language code sees it. Its name is also its section in a
// language file.
class LanguageWindow {
  public:
    virtual ~LanguageWindow() = default;

    virtual QString Name() const = 0;
    virtual bool IsShown() const = 0;
    virtual void SetFontSize(double points) = 0;
    virtual void SetTitle(const QString& title) = 0;
    // The window's controls, menu entries included, in the window's own order.
    virtual std::vector<LanguageControl*> Controls() const = 0;
};

// The loaded windows, in the order they were loaded. Windows add themselves
// when they are built and remove themselves when they go away.
class WindowRegistry {
  public:
    void Add(LanguageWindow* window);
    void Remove(LanguageWindow* window);
    const std::vector<LanguageWindow*>& Windows() const { return windows_; }

    // The main window takes part in a language application before it is
    // shown, while its load step runs.
    void SetMainWindow(LanguageWindow* window) { main_ = window; }
    LanguageWindow* MainWindow() const { return main_; }
    void SetMainWindowLoading(bool loading) { mainLoading_ = loading; }
    bool MainWindowLoading() const { return mainLoading_; }

    // Whether a language application reaches this window now.
    bool TakesPart(const LanguageWindow& window) const;

  private:
    std::vector<LanguageWindow*> windows_;
    LanguageWindow* main_ = nullptr;
    bool mainLoading_ = false;
};

// The program-wide registry.
WindowRegistry& LoadedWindows();

}  // namespace quillon
