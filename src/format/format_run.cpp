#include "format/format_run.h"

#include <memory>

#include "format/pinyin_name.h"
#include "lang/message_numbers.h"
#include "platform/program_info.h"
#include "platform/user_host.h"
#include "rename/engine/run_engine.h"
#include "rename/engine/run_refusal.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

QString Message(const std::function<QString(int)>& message, int number) {
    return message ? message(number) : QString();
}

// The run's files as the formatting run tells them, and its counts.
class FormatEvents final : public EngineEvents {
  public:
    FormatEvents(const FormatRunServices& services, FormatRunResult& result)
        : services_(services), result_(result) {}
    void EnterFolder(const QString& folder) override {
        if (services_.enterFolder) services_.enterFolder(folder);
    }
    void File(const FileOutcome& file) override {
        FormatFileOutcome outcome;
        outcome.oldPath = file.oldPath;
        outcome.wantedPath = file.wantedPath;  // empty when left alone
        outcome.finalPath = file.finalPath;
        outcome.failedPath = file.failedPath;
        // A file left alone was not renamed: it is no success to record.
        outcome.ok = file.ok && !file.wantedPath.isEmpty();
        outcome.error = file.error;
        if (file.wantedPath.isEmpty()) {
            ++result_.leftAlone;
        } else if (file.ok) {
            ++result_.renamed;
        } else {
            ++result_.failed;
        }
        if (services_.onFile) services_.onFile(outcome);
    }

  private:
    const FormatRunServices& services_;
    FormatRunResult& result_;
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

    const bool optical = services.isOptical ? services.isOptical(options.folder)
                                            : bool(RunRefusal({RunKind::Format, options.folder}));
    if (optical) {
        host.Ask(ProgramBaseName(), Message(services.message, msg::kCannotRenameHere), Buttons::Ok,
                 Icon::None);
        result.outcome = FormatRunResult::Outcome::Refused;
        return result;
    }

    const FormatOperation operation = FormatOperationFromIndex(options.operationIndex);
    FormatSources sources = services.sources;
    if (!sources.pinyin) {
        // The program folder stays where it is for the length of a run.
        sources.pinyin = [&host, table = PinyinTablePath()](const QString& head) {
            return SharedPinyinNamer(table).Convert(head, &host);
        };
    }

    EngineRequest request;
    request.start = options.folder;
    request.pattern = result.pattern;
    request.options.subfolders = options.includeSubfolders;
    request.hiddenFolders = options.hiddenFolders;
    // The disk, unless the caller gives a mover (a simulation for a dry run).
    request.apply = services.mover == nullptr;
    request.walkList = services.folderList;
    request.naming.nameFor = [operation, &sources](const QString& folder, const QString& name) {
        return FormatNewName(operation, folder, name, sources);
    };
    // A large folder's names are made ahead on the planning thread, but for
    // pinyin (the table's notice asks the user) and page titles (a page is
    // read as its file is reached), which stay on the run's own.
    request.naming.onAnyThread = FormatOperationIsPure(operation);
    request.failureQuestion = [&services](const FileOutcome& file) {
        return FormatFailureQuestion(GetLastPathPart(file.oldPath), services.message);
    };
    request.noEndsRun = true;
    if (!options.includeSubfolders) {
        if (services.listFiles)
            request.startNames = services.listFiles(AddBackslash(options.folder), result.pattern);
        if (services.rememberFolder) services.rememberFolder();
    }

    FormatEvents events(services, result);
    const EngineResult run = RunEngine(request, host, events, nullptr, services.mover);
    if (run.walkFailed) {
        result.outcome = FormatRunResult::Outcome::WalkFailed;
        result.walkError = run.walkError;
    } else if (run.stopped) {
        result.outcome = FormatRunResult::Outcome::Stopped;
    }
    return result;
}

}  // namespace quillon
