#include "rename/engine/run_refusal.h"

#include <QDir>
#include <QFileInfo>

#include "platform/system_folders.h"
#include "rename/engine/cd_output.h"

namespace quillon {
namespace {

// The folder as given and as its links lead: "/bin" is "/usr/bin" on a
// merged system, and renaming there is renaming in the system folder.
QString ProtectedFolderOf(const QString& folder) {
    const QString resolved = QFileInfo(folder).canonicalFilePath();
    for (const QString& protectedFolder : {GetWindowsDir(), GetSystemDir()}) {
        if (folder == protectedFolder || resolved == protectedFolder) return protectedFolder;
    }
    return {};
}

}  // namespace

Refusal RunRefusal(const RunPlace& place) {
    Refusal refusal;
    if (place.kind == RunKind::Format) {
        const bool optical = IsOpticalPath(place.folder) ||
                             (!place.driveText.isEmpty() && IsOpticalPath(place.driveText));
        if (optical) refusal.kind = RefusalKind::OpticalMedium;
        return refusal;
    }
    refusal.systemFolder = ProtectedFolderOf(place.folder);
    if (!refusal.systemFolder.isEmpty()) {
        refusal.kind = RefusalKind::SystemFolder;
    } else if (!place.driveText.isEmpty() && DriveAnswersCdrom(place.driveText, place.folder)) {
        refusal.kind = RefusalKind::MediumGone;
    } else if (!place.outputFolder && IsCdromPath(place.folder)) {
        refusal.kind = RefusalKind::ReadOnlyMedium;
    }
    return refusal;
}

}  // namespace quillon
