#include "format/format_run.h"

#include <memory>

#include "format/pinyin_name.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "platform/user_host.h"
#include "rename/engine/run_refusal.h"
#include "rename/listing/file_filter.h"
#include "rename/moving/file_mover.h"
#include "rename/listing/folder_list.h"
#include "rename/listing/folder_walk.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

QString Message(const std::function<QString(int)>& message, int number) {
    return message ? message(number) : QString();
}

class FolderFormatter {
  public:
    FolderFormatter(FormatOperation operation, const FormatRunServices& services, FileMover& mover,
                    UserHost& host, FormatRunResult& result)
        : operation_(operation), services_(services), mover_(mover), host_(host), result_(result) {
        sources_ = services.sources;
        if (!sources_.pinyin) {
            // The program folder stays where it is for the length of a run.
            sources_.pinyin = [this, table = PinyinTablePath()](const QString& head) {
                return SharedPinyinNamer(table).Convert(head, &host_);
            };
        }
    }

    // False when the user chose to stop.
    bool Run(const QString& folder) {
        const QString base = AddBackslash(folder);
        // Renamed in the folder that was listed, whatever its path leads to.
        FolderHandle handle;
        QStringList names;
        if (services_.listFiles) {
            names = services_.listFiles(base, result_.pattern);
        } else {
            handle = FolderHandle::Open(base);
            names = ListMatchingFiles(handle, FilePattern(result_.pattern)).names;
        }
        const FolderBinding binding(mover_, base, handle);
        for (const QString& name : names) {
            const bool goOn = FormatOne(base, name);
            host_.ProcessEvents();
            if (!goOn || host_.StopRequested()) return false;
        }
        return true;
    }

  private:
    bool FormatOne(const QString& folder, const QString& name) {
        FormatFileOutcome outcome;
        outcome.oldPath = folder + name;
        const std::optional<QString> newName = FormatNewName(operation_, folder, name, sources_);
        if (!newName) {
            ++result_.leftAlone;
            Report(outcome);
            return true;
        }
        outcome.wantedPath = folder + *newName;
        const RenameResult renamed = mover_.MoveInto(outcome.oldPath, folder, *newName);
        outcome.ok = renamed.ok;
        outcome.finalPath = renamed.finalPath;
        if (!renamed.ok)
            outcome.failedPath =
                renamed.failedPath.isEmpty() ? outcome.wantedPath : renamed.failedPath;
        outcome.error = renamed.error;
        Report(outcome);
        if (renamed.ok) {
            ++result_.renamed;
            return true;
        }
        ++result_.failed;
        return host_.Ask(ApplicationTitle(), FormatFailureQuestion(name, services_.message),
                         Buttons::YesNo, Icon::Question) == Answer::Yes;
    }

    void Report(const FormatFileOutcome& outcome) const {
        if (services_.onFile) services_.onFile(outcome);
    }

    FormatOperation operation_;
    const FormatRunServices& services_;
    FileMover& mover_;
    UserHost& host_;
    FormatRunResult& result_;
    FormatSources sources_;
};

}  // namespace

QString FormatRunPattern(int operationIndex, const QString& pattern) {
    if (operationIndex == static_cast<int>(FormatOperation::PageTitle)) {
        return QStringLiteral("*.htm");
    }
    return pattern;
}

QString FormatFailureQuestion(const QString& name, const std::function<QString(int)>& message) {
    return Message(message, msg::kFormatRenameError) + QLatin1Char('(') + name + QLatin1Char(')') +
           QStringLiteral("\r\r") + Message(message, msg::kGoOnWithNext);
}

FormatRunResult RunFormatName(const FormatRunOptions& options, const FormatRunServices& services,
                              UserHost& host) {
    FormatRunResult result;
    result.pattern = FormatRunPattern(options.operationIndex, options.pattern);

    const bool optical = services.isOptical
                             ? services.isOptical(options.folder)
                             : bool(RunRefusal({RunKind::Format, options.folder}));
    if (optical) {
        host.Ask(ProgramBaseName(), Message(services.message, msg::kCannotRenameHere), Buttons::Ok,
                 Icon::None);
        result.outcome = FormatRunResult::Outcome::Refused;
        return result;
    }

    // The run's own renames keep the index of taken names current, so a
    // folder of files that all want one name is numbered without probing
    // the disk for every earlier number.
    IndexedDiskFileMover diskMover;
    FileMover& mover = services.mover != nullptr ? *services.mover : diskMover;
    FolderFormatter formatter(FormatOperationFromIndex(options.operationIndex), services, mover,
                              host, result);

    if (!options.includeSubfolders) {
        if (services.rememberFolder) services.rememberFolder();
        if (!formatter.Run(options.folder)) result.outcome = FormatRunResult::Outcome::Stopped;
        return result;
    }

    DirectoryFolderList directoryList;
    directoryList.SetIncludeHidden(options.hiddenFolders);
    FolderList& folderList = services.folderList != nullptr ? *services.folderList : directoryList;
    const FolderWalk walk = GetAllDirs(options.folder, folderList, {options.hiddenFolders});
    if (!walk.ok) {
        result.outcome = FormatRunResult::Outcome::WalkFailed;
        result.walkError = walk.error;
        return result;
    }
    for (const QString& folder : walk.folders) {
        if (services.enterFolder) services.enterFolder(folder);
        if (!formatter.Run(folder)) {
            result.outcome = FormatRunResult::Outcome::Stopped;
            break;
        }
    }
    return result;
}

}  // namespace quillon
