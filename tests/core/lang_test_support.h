/*
 * Provides test doubles and a fixture for the language code. The `PrintTo` overload makes gtest
 * print `QString` values as quoted text. `FakeControl` stores whatever caption, text, tooltip and
 * item texts the language code sets on it. `FakeWindow` adds itself to `LoadedWindows()` when
 * constructed and removes itself when destroyed, so the language code reaches only the windows a
 * test still holds. `LanguageFixture` gives each test its own temporary program folder, settings
 * file and Language folder, fixes the locale to zh_CN.UTF-8 and the code page to GB18030, and
 * resets the language state both before and after the test.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <vector>

#include "lang/control_model.h"
#include "lang/ini.h"
#include "lang/language_state.h"
#include "platform/codepage.h"
#include "platform/program_info.h"
#include "platform/system_locale.h"

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quillon::testing {

// A control that remembers what the language code set on it.
class FakeControl : public LanguageControl {
  public:
    // An index of -1 is what `Get` matches by default when no index is given.
    FakeControl(ControlKind kind, QString name, int index = -1)
        : kind_(kind), name_(std::move(name)), index_(index) {}

    ControlKind Kind() const override { return kind_; }
    QString Name() const override { return name_; }
    int Index() const override { return index_; }
    QString Caption() const override { return caption; }
    void SetCaption(const QString& value) override { caption = value; }
    QString Text() const override { return text; }
    void SetText(const QString& value) override {
        // A non-editable combo box ignores text that is not in its list, so `text` keeps its old
        // value. `editable` defaults to true.
        if (kind_ == ControlKind::ComboBox && !editable && !items.contains(value)) return;
        text = value;
    }
    // Menus report that they have no tooltip; every other kind reports one.
    bool HasToolTip() const override { return kind_ != ControlKind::Menu; }
    QString ToolTip() const override { return toolTip; }
    void SetToolTip(const QString& value) override { toolTip = value; }
    // Combo boxes report zero items, so their list is not reached through
    // `ItemText`/`SetItemText`. For other kinds, `items` holds headers or tabs.
    int ItemCount() const override {
        return kind_ == ControlKind::ComboBox ? 0 : static_cast<int>(items.size());
    }
    // `value` returns an empty string for a position outside the list.
    QString ItemText(int position) const override { return items.value(position); }
    // The position must already exist in `items`.
    void SetItemText(int position, const QString& value) override { items[position] = value; }

    QString caption;
    QString text;
    QString toolTip;
    QStringList items;  // headers or tabs; a combo box's list
    bool editable = true;

  private:
    ControlKind kind_;
    QString name_;
    int index_;
};

class FakeWindow : public LanguageWindow {
  public:
    // A window declared inside a test body is destroyed, and so removed from the list, before
    // `TearDown` runs.
    explicit FakeWindow(QString name, bool shown = true) : shown(shown), name_(std::move(name)) {
        LoadedWindows().Add(this);
    }
    ~FakeWindow() override { LoadedWindows().Remove(this); }

    // Each control is held by `unique_ptr`, so the returned reference stays valid when later calls
    // to `Add` grow the vector.
    FakeControl& Add(ControlKind kind, const QString& name, int index = -1) {
        controls_.push_back(std::make_unique<FakeControl>(kind, name, index));
        return *controls_.back();
    }
    // Both the name and the index must match. An absent control throws instead of returning a
    // default.
    FakeControl& Get(const QString& name, int index = -1) {
        for (auto& control : controls_) {
            if (control->Name() == name && control->Index() == index) return *control;
        }
        throw std::runtime_error("no control " + name.toStdString());
    }

    QString Name() const override { return name_; }
    bool IsShown() const override { return shown; }
    void SetFontSize(double points) override { fontSize = points; }
    void SetTitle(const QString& value) override { title = value; }
    std::vector<LanguageControl*> Controls() const override {
        std::vector<LanguageControl*> controls;
        for (const auto& control : controls_) controls.push_back(control.get());
        return controls;
    }

    bool shown;
    // -1 and "untouched" show whether the language code ever set the font size or the title.
    double fontSize = -1;
    QString title = QStringLiteral("untouched");

  private:
    QString name_;
    std::vector<std::unique_ptr<FakeControl>> controls_;
};

// A private program folder, settings file and language state per test.
class LanguageFixture : public ::testing::Test {
  protected:
    // `languagePath` is set after the reset, so tests see the Language folder with a trailing '/'.
    // The folder itself is created last.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        SetProgramFolderForTesting(dir_.path());
        SetIniFileForTesting(dir_.filePath(QStringLiteral("quillon.ini")));
        SetSystemLocaleForTesting(QStringLiteral("zh_CN.UTF-8"));
        SetSystemCodePageForTesting(QStringLiteral("GB18030"));
        ResetLanguageStateForTesting();
        Language().languagePath = LanguageDir() + QLatin1Char('/');
        QDir().mkpath(LanguageDir());
    }
    // Empty strings clear each override that `SetUp` set.
    void TearDown() override {
        ResetLanguageStateForTesting();
        SetSystemCodePageForTesting(QString());
        SetSystemLocaleForTesting(QString());
        SetIniFileForTesting(QString());
        SetProgramFolderForTesting(QString());
    }

    QString LanguageDir() const { return dir_.filePath(QStringLiteral("Language")); }
    QString LanguageFile(const QString& name) const {
        return LanguageDir() + QLatin1Char('/') + name;
    }
    // Lists plain files only, sorted by name.
    QStringList LanguageFolderNames() const {
        return QDir(LanguageDir()).entryList(QDir::Files, QDir::Name);
    }
    QByteArray Bytes(const QString& path) const {
        QFile file(path);
        // Returns an empty array when the file cannot be opened.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A language file in the system code page; "\n" becomes CR LF.
    QString WriteLanguageFile(const QString& name, QString text) const {
        // Line endings are converted before encoding, so each line ends in CR LF in the written
        // bytes.
        text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QFile file(LanguageFile(name));
        // `EXPECT` rather than `ASSERT`, because gtest's `ASSERT` macros can only be used in
        // functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ToCodePage(text));
        return LanguageFile(name);
    }
    // Reads the key from the `[default]` section of the fixture's settings file.
    QString Setting(const char* key) const {
        return ReadIni(QStringLiteral("default"), QString::fromLatin1(key), IniFile());
    }

  private:
    QTemporaryDir dir_;
};

}  // namespace quillon::testing
