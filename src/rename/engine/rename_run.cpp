#include "rename/engine/rename_run.h"

#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "rename/naming/counter.h"
#include "rename/listing/folder_walk.h"
#include "rename/engine/rename_files.h"
#include "rename/engine/run_refusal.h"
#include "textutil/path_functions.h"

namespace quillon {

RenameRun::RenameRun(RenameRunHost& host, MessageLookup messages, FileMover& mover)
    : host_(host), messages_(std::move(messages)), mover_(mover) {}

RunReport RenameRun::Run() {
    host_.DisableAllControls();
    const RunReport report = Work();

    // Every way out gives the window back, with the frames matching the
    // what-to-change choice.
    host_.EnableAllControls();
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

bool RenameRun::Refused() {
    // The window always has somewhere to put the files of a read-only
    // medium: it asks for an output folder.
    return bool(RunRefusal({RunKind::Rename, host_.FolderPath(), host_.DriveText(), true}));
}

QString RenameRun::TargetOf(const QString& folder, bool onOptical) const {
    if (!onOptical) return AddBackslash(folder);
    return AddBackslash(GetCdTargetFolder(startFolder_, folder, outputRoot_));
}

RunReport RenameRun::Work() {
    RunReport report;
    const QString title = ProgramBaseName();
    if (Refused()) {
        host_.User().Ask(title, messages_(msg::kCannotRenameHere), Buttons::Ok, Icon::None);
        report.end = RunEnd::Refused;
        return report;
    }
    if (host_.User().Ask(title, messages_(msg::kRenameConfirm), Buttons::YesNo, Icon::Stop) !=
        Answer::Yes) {
        report.end = RunEnd::NotConfirmed;
        return report;
    }

    const QString startPath = host_.FolderPath();
    startFolder_ = startPath;
    const bool onOptical = IsCdromPath(startFolder_);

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

    const QString startTarget = TargetOf(startPath, onOptical);
    if (onOptical) report.outputFolder = startTarget;
    const RenameOptions options = host_.Options();

    if (!options.subfolders) {
        if (host_.FileNames().isEmpty()) {
            report.end = RunEnd::NothingToDo;
            return report;
        }
        RenameFolder(host_.FolderPath(), startTarget, options, 1, 1, report);
        host_.RefreshFileList();
        return report;
    }

    // A walk that fails gives no folders: nothing is renamed, and the folder
    // list still goes back to the start.
    const FolderWalk walk = GetAllDirs(startPath, host_.WalkFolders());
    const QStringList folders = walk.ok ? walk.folders : QStringList();
    const int count = static_cast<int>(folders.size());
    for (int i = 0; i < count && !host_.User().StopRequested(); ++i) {
        const QString folder = AddBackslash(folders.at(i));
        host_.SetFolderPath(folder);
        if (host_.FileNames().isEmpty()) continue;
        RenameFolder(folder, TargetOf(folder, onOptical), options, i + 1, count, report,
                     &walk.ids[i]);
    }
    host_.SetFolderPath(startFolder_);
    host_.RefreshFileList();
    if (report.foldersRenamed == 0) report.end = RunEnd::NothingToDo;
    return report;
}

void RenameRun::RenameFolder(const QString& folder, const QString& target,
                             const RenameOptions& options, int folderNumber, int folderCount,
                             RunReport& report, const FolderId* walked) {
    FolderHandle handle = host_.FileListFolder();
    if (!handle.IsOpen()) handle = FolderHandle::Open(folder);
    if (walked && handle.IsOpen() && handle.Id() != *walked) {
        report.foldersReplaced.append(folder);
        ++report.failures;
        return;
    }
    const FolderBinding binding(mover_, folder, handle);
    const QStringList names = host_.FileNames();
    RunProgress progress{folderNumber, folderCount, 0, static_cast<int>(names.size())};
    host_.ShowProgress(progress);

    RenameContext context{mover_, host_.User()};
    context.texts.renameFailed = messages_(msg::kFormatRenameError);
    context.texts.goOn = messages_(msg::kRenameFailedGoOn);
    context.onFile = [&](const FileOutcome& outcome) {
        ++progress.file;
        if (outcome.ok) ++report.filesRenamed;
        if (observer_) observer_(outcome);
        host_.ShowProgress(progress);
    };
    const FolderOutcome outcome =
        RenameFiles(names, folder, options, IncrementValue(options.incrementText), target, context);
    report.failures += outcome.failures;
    ++report.foldersRenamed;
}

}  // namespace quillon
