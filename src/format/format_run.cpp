#include "format/format_run.h"

#include "format/pinyin_name.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "platform/user_host.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

constexpr int kRefusalMessage = 23;
constexpr int kRenameFailedMessage = 25;
constexpr int kGoOnMessage = 26;

class FolderFormatter {
public:
    FolderFormatter(FormatOperation operation, const FormatRunServices& services,
                    UserHost& host, FormatRunResult& result)
        : operation_(operation), services_(services), host_(host), result_(result) {
        sources_ = services.sources;
        if (!sources_.pinyin) {
            sources_.pinyin = [this](const QString& head) { return GetPinyinName(head, &host_); };
        }
    }

    // False when the user chose to stop.
    bool Run(const QString& folder) {
        const QString base = AddBackslash(folder);
        const QStringList names = services_.listFiles(base, result_.pattern);
        for (const QString& name : names) {
            if (!FormatOne(base, name)) return false;
            host_.ProcessEvents();
        }
        return true;
    }

private:
    bool FormatOne(const QString& folder, const QString& name) {
        const std::optional<QString> newName = FormatNewName(operation_, folder, name, sources_);
        if (!newName) {
            ++result_.leftAlone;
            return true;
        }
        if (services_.renameFile(folder + name, folder + *newName)) {
            ++result_.renamed;
            return true;
        }
        ++result_.failed;
        const QString question = Message(kRenameFailedMessage) + QLatin1Char('(') + name +
                                 QLatin1Char(')') + QStringLiteral("\r\r") +
                                 Message(kGoOnMessage);
        return host_.Ask(ApplicationTitle(), question, Buttons::YesNo, Icon::Question) ==
               Answer::Yes;
    }

    QString Message(int number) const {
        return services_.message ? services_.message(number) : QString();
    }

    FormatOperation operation_;
    const FormatRunServices& services_;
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

FormatRunResult RunFormatName(const FormatRunOptions& options, const FormatRunServices& services,
                              UserHost& host) {
    FormatRunResult result;
    result.pattern = FormatRunPattern(options.operationIndex, options.pattern);

    const bool optical =
        services.isOptical ? services.isOptical(options.folder) : IsOpticalPath(options.folder);
    if (optical) {
        const QString refusal = services.message ? services.message(kRefusalMessage) : QString();
        host.Ask(ProgramBaseName(), refusal, Buttons::Ok, Icon::None);
        result.outcome = FormatRunResult::Outcome::Refused;
        return result;
    }

    FolderFormatter formatter(FormatOperationFromIndex(options.operationIndex), services, host,
                              result);
    if (!options.includeSubfolders) {
        if (services.rememberFolder) services.rememberFolder();
        if (!formatter.Run(options.folder)) result.outcome = FormatRunResult::Outcome::Stopped;
        return result;
    }

    const QStringList folders = services.walkFolders(AddBackslash(options.folder));
    for (const QString& folder : folders) {
        if (services.enterFolder) services.enterFolder(folder);
        if (!formatter.Run(folder)) {
            result.outcome = FormatRunResult::Outcome::Stopped;
            break;
        }
    }
    return result;
}

}  // namespace quillon
