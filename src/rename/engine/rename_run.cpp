/*
 * Runs the batch rename behind the window's button: it checks for a refusal, asks for
 * confirmation, decides where the files go, builds an EngineRequest from the window's state and
 * hands it to RunEngine. WindowEvents turns the engine's events into folder-list moves, progress
 * updates and report counts. Run wraps Work so the controls are off for its length and back on for
 * every way out, with the prefix and suffix frames set to the chosen mode. startFolder_ and
 * outputRoot_ stay on the object between runs, so the output folder is asked for only while
 * outputRoot_ is empty.
 */
#include "rename/engine/rename_run.h"

#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "rename/engine/rename_files.h"
#include "rename/engine/run_engine.h"
#include "rename/engine/run_refusal.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

// The run as the window shows it: the folder list follows the walk, the
// progress line counts the files, the report the outcomes.
class WindowEvents final : public EngineEvents {
  public:
    WindowEvents(RenameRunHost& host, RunReport& report) : host_(host), report_(report) {}
    void EnterFolder(const QString& folder) override { host_.SetFolderPath(folder); }
    // The 0-based index becomes a 1-based folder number and the file count restarts at 0; the
    // third folder of ten holding 40 files shows {3, 10, 0, 40}; a folder counts as renamed as
    // soon as its files reach the loop.
    void FolderStarts(const QString&, qsizetype index, qsizetype count, qsizetype files) override {
        progress_ = {static_cast<int>(index) + 1, static_cast<int>(count), 0,
                     static_cast<int>(files)};
        ++report_.foldersRenamed;
        host_.ShowProgress(progress_);
    }
    // Progress counts every file, the report only those that succeeded.
    void File(const FileOutcome& file) override {
        ++progress_.file;
        if (file.ok) ++report_.filesRenamed;
        host_.ShowProgress(progress_);
    }
    void FolderReplaced(const QString& folder) override {
        report_.foldersReplaced.append(AddBackslash(folder));
    }

  private:
    RenameRunHost& host_;
    RunReport& report_;
    RunProgress progress_;
};

}  // namespace

RenameRun::RenameRun(RenameRunHost& host, MessageLookup messages, FileMover& mover)
    : host_(host), messages_(std::move(messages)), mover_(mover) {}

RunReport RenameRun::Run() {
    host_.DisableAllControls();
    const RunReport report = Work();

    // Every way out gives the window back, with the frames matching the
    // what-to-change choice.
    host_.EnableAllControls();
    // Whole leaves both frames as EnableAllControls set them.
    switch (host_.Options().what) {
        case WhatToChange::Prefix:
            host_.SetPrefixFrameEnabled(true);
            host_.SetSuffixFrameEnabled(false);
            break;
        case WhatToChange::Suffix:
            host_.SetPrefixFrameEnabled(false);
            host_.SetSuffixFrameEnabled(true);
            break;
        case WhatToChange::Whole:
            break;
    }
    return report;
}

// True means the run must not start here.
bool RenameRun::Refused() {
    // The window always has somewhere to put the files of a read-only
    // medium: it asks for an output folder.
    return bool(RunRefusal({RunKind::Rename, host_.FolderPath(), host_.DriveText(), true}));
}

RunReport RenameRun::Work() {
    RunReport report;
    const QString title = ProgramBaseName();
    if (Refused()) {
        // A refusal only informs, with an Ok button, and ends before the confirmation question.
        host_.User().Ask(title, messages_(msg::kCannotRenameHere), Buttons::Ok, Icon::None);
        report.end = RunEnd::Refused;
        return report;
    }
    // Any answer other than Yes ends the run untouched.
    if (host_.User().Ask(title, messages_(msg::kRenameConfirm), Buttons::YesNo, Icon::Stop) !=
        Answer::Yes) {
        report.end = RunEnd::NotConfirmed;
        return report;
    }

    const QString startPath = host_.FolderPath();
    startFolder_ = startPath;
    const bool onOptical = IsCdromPath(startFolder_);

    // On optical media the question comes only when no earlier run set a root; if it yields none,
    // the fallback below takes the temporary work folder.
    if (outputRoot_.isEmpty() && onOptical) {
        const OutputFolderTexts texts{messages_(msg::kOutputFolderQuestionHead),
                                      messages_(msg::kOutputFolderQuestionTail),
                                      messages_(msg::kOutputFolderBrowseTitle)};
        outputRoot_ = AskOutputFolder(
            GetTempWorkFolder(), host_.User(),
            [this](const QString& initDir, QString& browseTitle, bool showCreate) {
                return host_.BrowseCreateFold(initDir, browseTitle, showCreate);
            },
            texts);
    }
    if (outputRoot_.isEmpty()) outputRoot_ = onOptical ? GetTempWorkFolder() : startFolder_;

    // Remembered before anything is renamed, also when nothing will be.
    const QString shownPath = host_.CurrentPathLabel().trimmed();
    if (!shownPath.isEmpty())
        host_.WriteSetting(QStringLiteral("default"), QStringLiteral("LastUsedPath"), shownPath);

    // Only a run from optical media reports an output folder.
    if (onOptical)
        report.outputFolder = AddBackslash(GetCdTargetFolder(startFolder_, startPath, outputRoot_));
    const RenameOptions options = host_.Options();

    EngineRequest request;
    request.start = startPath;
    request.pattern = host_.Pattern();
    request.options = options;
    // An empty output root tells the engine to rename in place.
    request.outputRoot = onOptical ? outputRoot_ : QString();
    request.apply = true;
    request.texts.renameFailed = messages_(msg::kFormatRenameError);
    request.texts.goOn = messages_(msg::kRenameFailedGoOn);
    // A single folder runs on the window's own names and listed folder handle, and an empty list
    // ends as NothingToDo before the engine starts.
    if (!options.subfolders) {
        // The file list's names, in its order, from the folder it read.
        const QStringList names = host_.FileNames();
        if (names.isEmpty()) {
            report.end = RunEnd::NothingToDo;
            return report;
        }
        request.startNames = names;
        request.startHandle = host_.FileListFolder();
    } else {
        // The walk goes through the window's own folder list.
        request.walkList = &host_.WalkFolders();
    }
    WindowEvents events(host_, report);
    // Only failures come from the engine's result; folder and file counts arrive through the
    // events.
    report.failures = RunEngine(request, host_.User(), events, journal_, &mover_).failures;

    // The walk moved the window's folder list through the tree, so it is pointed back at the start
    // folder.
    if (options.subfolders) host_.SetFolderPath(startFolder_);
    host_.RefreshFileList();
    if (report.foldersRenamed == 0) report.end = RunEnd::NothingToDo;
    return report;
}

}  // namespace quillon
