#include "rename/engine/output_folder_report.h"

#include "lang/message_numbers.h"
#include "platform/program_info.h"

namespace quillon {

QString AskToOpenOutputFolder(const RunReport& report, UserHost& user,
                              const MessageLookup& messages) {
    if (report.outputFolder.isEmpty() || report.filesRenamed == 0) return {};
    // One pass over both numbers, so a folder name holding "%1" stays as it is.
    const QString text = messages(msg::kFilesPlacedInOutputFolder)
                             .arg(QString::number(report.filesRenamed), report.outputFolder);
    if (user.Ask(ApplicationTitle(), text, Buttons::YesNo, Icon::Information) != Answer::Yes)
        return {};
    return report.outputFolder;
}

}  // namespace quillon
