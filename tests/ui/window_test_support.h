#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <ostream>

#include "app/main_form.h"
#include "lang/ini.h"
#include "lang/language_state.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "platform/program_info.h"
#include "platform/system_locale.h"
#include "ui/main_window.h"
#include "ui/message_boxes.h"
#include "ui/open_document.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quillon::testing {

// A private program folder (settings, language files) and a main form whose
// message boxes answer from a script, whose document opener only records,
// and whose end of program only counts.
class WindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(programDir_.isValid());
        ASSERT_TRUE(workDir_.isValid());
        SetProgramFolderForTesting(programDir_.path());
        SetFolderWritableTestForTesting([](const QString&) { return true; });
        SetIniFileForTesting(programDir_.filePath(QStringLiteral("quillon.ini")));
        SetSystemLocaleForTesting(QStringLiteral("zh_CN.UTF-8"));
        SetSystemCodePageForTesting(QStringLiteral("GB18030"));
        ResetLanguageStateForTesting();
        SetDocumentOpener([this](const QString& target) {
            opened_.append(target);
            return openerWorks_;
        });
    }

    void TearDown() override {
        form_.reset();
        SetDocumentOpener({});
        ResetLanguageStateForTesting();
        SetSystemCodePageForTesting(QString());
        SetSystemLocaleForTesting(QString());
        SetIniFileForTesting(QString());
        SetFolderWritableTestForTesting({});
        SetProgramFolderForTesting(QString());
    }

    // Builds the form; Load runs the start-up sequence.
    MainForm& Form(bool load = true) {
        if (!form_) {
            form_ = std::make_unique<MainForm>();
            auto boxes = std::make_unique<ScriptedMessageBoxes>();
            boxes_ = boxes.get();
            form_->Window().SetMessageBoxes(std::move(boxes));
            form_->SetEndProgram([this] { ++ends_; });
            if (load) form_->Load();
        }
        return *form_;
    }
    MainWindow& Window() { return Form().Window(); }
    MainControls& Ui() { return Window().Controls(); }
    ScriptedMessageBoxes& Boxes() { return *boxes_; }

    void WriteSetting(const char* key, const QString& value) {
        WriteIni(QStringLiteral("default"), QString::fromLatin1(key), value, IniFile());
    }
    QString Setting(const char* key) {
        return ReadIni(QStringLiteral("default"), QString::fromLatin1(key), IniFile());
    }

    // An empty file in the work folder (or below it).
    QString MakeFile(const QString& relative) {
        const QString path = workDir_.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QString WorkFolder() const { return workDir_.path(); }
    QString ProgramDir() const { return programDir_.path(); }

    QStringList opened_;
    bool openerWorks_ = true;
    int ends_ = 0;

  private:
    QTemporaryDir programDir_;
    QTemporaryDir workDir_;
    std::unique_ptr<MainForm> form_;
    ScriptedMessageBoxes* boxes_ = nullptr;
};

// Each control's own enabled flag, keyed by name and index.
inline std::map<QString, bool> EnabledStates(const WindowControls& controls) {
    std::map<QString, bool> states;
    for (const WindowControl& control : controls) {
        states[control.name + QString::number(control.index)] = OwnEnabled(control.object);
    }
    return states;
}

// The same without the restore entry, which a run that keeps its journal
// enables: what a run must give back as it found it.
inline std::map<QString, bool> EnabledStatesBesideRestore(const WindowControls& controls) {
    std::map<QString, bool> states = EnabledStates(controls);
    std::erase_if(states, [](const auto& state) { return state.first.startsWith("mnuRestore"); });
    return states;
}

}  // namespace quillon::testing
