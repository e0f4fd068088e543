/*
 * Adapts Qt widgets and menu actions to the language model's LanguageWindow and LanguageControl
 * interfaces, so language code can read and write captions, texts, tool tips, accessible names and
 * column or tab headers without knowing the Qt class. A window declares each control through
 * AddControl, which wraps the object in a WidgetControl kept in declaration order, and Controls()
 * hands out plain pointers to them while the window keeps ownership. At each call a WidgetControl
 * finds its object's class by trying qobject_cast in a fixed order, and the first class that
 * matches decides which accessor is used. Objects are held through QPointer, so once a widget is
 * destroyed every cast fails and the call does nothing or returns an empty value.
 */
#include "ui/widget_language_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "ui/caption_fit.h"

namespace quillon {
namespace {

// Language files write line breaks as CR LF; Qt's single-line widgets show a
// CR as a visible glyph, so they get LF alone.
QString ForDisplay(const QString& text) {
    // Only CR LF pairs are changed, so "A\r\nB" becomes "A\nB" while a lone CR stays.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

// One declared control, holding the name, index and kind it was declared with, and reaching its Qt
// object only through a cast at each call.
class WidgetControl : public LanguageControl {
  public:
    WidgetControl(QString name, int index, ControlKind kind, QObject* object)
        : name_(std::move(name)), index_(index), kind_(kind), object_(object) {}

    ControlKind Kind() const override { return kind_; }
    QString Name() const override { return name_; }
    int Index() const override { return index_; }

    // QAbstractButton covers radio buttons, check boxes and push buttons alike, and an object of
    // none of these classes gives an empty caption.
    QString Caption() const override {
        if (auto* label = As<QLabel>()) return label->text();
        if (auto* button = As<QAbstractButton>()) return button->text();
        if (auto* group = As<QGroupBox>()) return group->title();
        if (auto* menu = As<QMenu>()) return menu->title();
        if (auto* action = As<QAction>()) return action->text();
        return {};
    }

    // Every kind gets the ForDisplay text, but only labels and buttons are widened afterwards, so
    // a longer translation can grow them; group, menu and action titles keep their size.
    void SetCaption(const QString& caption) override {
        const QString shown = ForDisplay(caption);
        if (auto* label = As<QLabel>()) {
            label->setText(shown);
            return WidenToFitCaption(label);
        }
        if (auto* button = As<QAbstractButton>()) {
            button->setText(shown);
            return WidenToFitCaption(button);
        }
        if (auto* group = As<QGroupBox>()) return group->setTitle(shown);
        if (auto* menu = As<QMenu>()) return menu->setTitle(shown);
        if (auto* action = As<QAction>()) return action->setText(shown);
    }

    QString Text() const override {
        if (auto* line = As<QLineEdit>()) return line->text();
        if (auto* edit = As<QTextEdit>()) return edit->toPlainText();
        if (auto* plain = As<QPlainTextEdit>()) return plain->toPlainText();
        if (auto* combo = As<QComboBox>()) return combo->currentText();
        return {};
    }

    // Line edits and text edits get the ForDisplay text, while the combo box branches use the text
    // as given.
    void SetText(const QString& text) override {
        if (auto* line = As<QLineEdit>()) return line->setText(ForDisplay(text));
        if (auto* edit = As<QTextEdit>()) return edit->setPlainText(ForDisplay(text));
        if (auto* plain = As<QPlainTextEdit>()) return plain->setPlainText(ForDisplay(text));
        if (auto* combo = As<QComboBox>()) {
            // A non-editable combo box only selects the item whose text matches exactly; when none
            // matches, its current item stays.
            if (combo->isEditable()) return combo->setEditText(text);
            const int position = combo->findText(text, Qt::MatchExactly);
            if (position >= 0) combo->setCurrentIndex(position);
        }
    }

    // A QMenu is a QWidget but is left out by its kind, and a QAction fails the cast, so only
    // non-menu widgets carry a tool tip.
    bool HasToolTip() const override {
        return kind_ != ControlKind::Menu && qobject_cast<QWidget*>(object_.data()) != nullptr;
    }

    QString ToolTip() const override {
        if (!HasToolTip()) return {};
        // The static_cast holds because HasToolTip has just confirmed a live QWidget.
        return static_cast<QWidget*>(object_.data())->toolTip();
    }

    void SetToolTip(const QString& tip) override {
        if (!HasToolTip()) return;
        static_cast<QWidget*>(object_.data())->setToolTip(tip);
    }

    // True only when a name is already set, so a widget without one offers nothing to translate.
    bool HasAccessibleName() const override {
        auto* widget = qobject_cast<QWidget*>(object_.data());
        return widget != nullptr && !widget->accessibleName().isEmpty();
    }

    QString AccessibleName() const override {
        auto* widget = qobject_cast<QWidget*>(object_.data());
        return widget != nullptr ? widget->accessibleName() : QString();
    }

    // An empty name is ignored, so a translation cannot clear a name already set.
    void SetAccessibleName(const QString& name) override {
        if (auto* widget = qobject_cast<QWidget*>(object_.data()); widget && !name.isEmpty()) {
            widget->setAccessibleName(name);
        }
    }

    // For list kinds the items are header columns, for tab kinds the tabs; a QTableView without a
    // model has none.
    int ItemCount() const override {
        // QTableWidget derives from QTableView, so it is tried first and keeps its own header
        // items.
        if (auto* tree = As<QTreeWidget>()) return tree->columnCount();
        if (auto* table = As<QTableWidget>()) return table->columnCount();
        if (auto* view = As<QTableView>()) return view->model() ? view->model()->columnCount() : 0;
        if (auto* tabs = As<QTabWidget>()) return tabs->count();
        if (auto* bar = As<QTabBar>()) return bar->count();
        return 0;
    }

    QString ItemText(int position) const override {
        if (auto* tree = As<QTreeWidget>()) return tree->headerItem()->text(position);
        if (auto* table = As<QTableWidget>()) {
            // A column without a header item reads as empty.
            const QTableWidgetItem* item = table->horizontalHeaderItem(position);
            return item != nullptr ? item->text() : QString();
        }
        if (auto* view = As<QTableView>())
            return view->model()->headerData(position, Qt::Horizontal).toString();
        if (auto* tabs = As<QTabWidget>()) return tabs->tabText(position);
        if (auto* bar = As<QTabBar>()) return bar->tabText(position);
        return {};
    }

    void SetItemText(int position, const QString& text) override {
        // Positions outside 0 to ItemCount() - 1 are ignored; with three columns, position 3
        // changes nothing.
        if (position < 0 || position >= ItemCount()) return;
        if (auto* tree = As<QTreeWidget>()) return tree->headerItem()->setText(position, text);
        if (auto* table = As<QTableWidget>()) {
            QTableWidgetItem* item = table->horizontalHeaderItem(position);
            if (item == nullptr) {
                // The new header item is handed to the table, which owns it from then on.
                table->setHorizontalHeaderItem(position, new QTableWidgetItem(text));
            } else {
                item->setText(text);
            }
            return;
        }
        if (auto* view = As<QTableView>()) {
            // The header text goes to the model, so a model that stores no header data leaves the
            // header as it was.
            view->model()->setHeaderData(position, Qt::Horizontal, text);
            return;
        }
        if (auto* tabs = As<QTabWidget>()) return tabs->setTabText(position, text);
        if (auto* bar = As<QTabBar>()) return bar->setTabText(position, text);
    }

  private:
    template <typename T>
    T* As() const {
        // Null both when the object is gone and when it is not a T.
        return qobject_cast<T*>(object_.data());
    }

    QString name_;
    int index_;
    ControlKind kind_;
    // Turns null by itself when the Qt object is destroyed.
    QPointer<QObject> object_;
};

}  // namespace

WidgetLanguageWindow::WidgetLanguageWindow(QWidget* window, QString name)
    : window_(window), name_(std::move(name)) {
    // Kept in LoadedWindows() for exactly its lifetime; the destructor removes it again.
    LoadedWindows().Add(this);
}

WidgetLanguageWindow::~WidgetLanguageWindow() {
    LoadedWindows().Remove(this);
}

void WidgetLanguageWindow::AddControl(const QString& name, int index, ControlKind kind,
                                      QObject* object) {
    // The window takes ownership, and the declaration order is the order Controls() gives.
    controls_.push_back(std::make_unique<WidgetControl>(name, index, kind, object));
}

bool WidgetLanguageWindow::IsShown() const {
    // A window destroyed before its language view counts as not shown.
    return window_ != nullptr && window_->isVisible();
}

void WidgetLanguageWindow::SetFontSize(double points) {
    // Sizes of zero or below are ignored.
    if (window_ == nullptr || points <= 0) return;
    QFont font = window_->font();
    font.setPointSizeF(points);
    // Child widgets without a font of their own take this size from the window.
    window_->setFont(font);
}

void WidgetLanguageWindow::SetTitle(const QString& title) {
    if (window_ != nullptr) window_->setWindowTitle(title);
}

// The pointers stay valid only as long as this window, which keeps ownership.
std::vector<LanguageControl*> WidgetLanguageWindow::Controls() const {
    std::vector<LanguageControl*> controls;
    controls.reserve(controls_.size());
    for (const auto& control : controls_) controls.push_back(control.get());
    return controls;
}

}  // namespace quillon
