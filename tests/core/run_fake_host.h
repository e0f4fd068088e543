#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/user_host.h"
#include "rename/listing/file_filter.h"
#include "rename/listing/folder_list.h"
#include "rename/engine/rename_run.h"

namespace quillon::testing {

// A user who answers from a script and remembers every question; the one
// scripted user of the core tests.
class ScriptedUser final : public UserHost {
  public:
    struct Question {
        QString title;
        QString text;
        Buttons buttons;
        Icon icon;
    };
    std::deque<Answer> answers;  // taken in order; Yes when the script has run out
    QList<Question> asked;
    int eventRounds = 0;
    int stopAfterRounds = -1;                 // the program ends after this many event rounds
    std::function<void(int round)> onEvents;  // something else happening meanwhile

    Answer Ask(const QString& title, const QString& text, Buttons buttons, Icon icon) override {
        asked.append({title, text, buttons, icon});
        if (buttons == Buttons::Ok) return Answer::Ok;
        if (answers.empty()) return Answer::Yes;
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void ProcessEvents() override {
        ++eventRounds;
        if (onEvents) onEvents(eventRounds);
    }
    bool StopRequested() const override {
        return stopAfterRounds >= 0 && eventRounds >= stopAfterRounds;
    }
};

// The window as the run sees it, over real folders: the folder list, the
// current-path label and the file list move together as in the window.
class FakeRunHost final : public RenameRunHost {
  public:
    explicit FakeRunHost(const QString& folder, const QString& pattern = QStringLiteral("*.*"))
        : files_(folder, pattern), walkList_(*this) {
        SetFolderPath(folder);
    }

    // What the test can look at afterwards.
    bool disabled = false;
    int disableCalls = 0;
    int enableCalls = 0;
    bool prefixFrameEnabled = false;
    bool suffixFrameEnabled = true;
    QString driveText = QStringLiteral("/");
    RenameOptions options;
    ScriptedUser user;
    QMap<QString, QString> settings;  // "section/key" -> value
    QStringList browseAnswers;        // answers of the folder browser, in order
    QStringList browsedFrom;          // initial folders it was opened with
    QList<RunProgress> progress;
    QString label;

    void DisableAllControls() override {
        disabled = true;
        ++disableCalls;
    }
    void EnableAllControls() override {
        disabled = false;
        ++enableCalls;
    }
    void SetPrefixFrameEnabled(bool enabled) override { prefixFrameEnabled = enabled; }
    void SetSuffixFrameEnabled(bool enabled) override { suffixFrameEnabled = enabled; }
    QString DriveText() const override { return driveText; }
    QString FolderPath() const override { return folder_; }
    void SetFolderPath(const QString& folder) override {
        folder_ = folder;
        label = folder;
        files_.SetFolder(folder);
    }
    QString CurrentPathLabel() const override { return label; }
    QStringList FileNames() const override { return files_.Entries(); }
    QString Pattern() const override { return files_.Pattern(); }
    void RefreshFileList() override { files_.Refresh(); }
    FolderHandle FileListFolder() const override { return files_.Handle(); }
    FolderList& WalkFolders() override { return walkList_; }
    RenameOptions Options() const override { return options; }
    UserHost& User() override { return user; }
    void WriteSetting(const QString& section, const QString& key, const QString& value) override {
        settings.insert(section + QLatin1Char('/') + key, value);
    }
    QString BrowseCreateFold(const QString& initDir, QString&, bool) override {
        browsedFrom << initDir;
        return browseAnswers.isEmpty() ? QString() : browseAnswers.takeFirst();
    }
    void ShowProgress(const RunProgress& shown) override { progress << shown; }

  private:
    // Pointing the folder list anywhere moves the label and the file list
    // with it, as the window's folder-change event does.
    class WalkList final : public FolderList {
      public:
        explicit WalkList(FakeRunHost& host) : host_(host) {}
        bool SetPath(const QString& folder) override {
            const bool ok = list_.SetPath(folder);
            if (ok) host_.SetFolderPath(folder);
            return ok;
        }
        bool Refresh() override { return list_.Refresh(); }
        int SubfolderCount() const override { return list_.SubfolderCount(); }
        QString Subfolder(int index) const override { return list_.Subfolder(index); }
        QString Error() const override { return list_.Error(); }

      private:
        FakeRunHost& host_;
        DirectoryFolderList list_;
    };

    QString folder_;
    FileFilter files_;
    WalkList walkList_;
};

}  // namespace quillon::testing
