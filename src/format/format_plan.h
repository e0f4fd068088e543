#pragma once

#include <QString>

#include "rename/engine/run_plan.h"

namespace quillon {

// The format-name run as the window starts it.
struct FormatPlanRequest {
    int operationIndex = 0;
    QString folder;
    QString driveText;                        // the drive list's text (an optical drive refuses)
    QString pattern = QStringLiteral("*.*");  // the file list's pattern
    bool includeSubfolders = false;
};

// Every new name the format-name run would give: the run itself over a
// simulation of the folders. A file the operation leaves alone is a row
// marked unchanged, with the reason.
RunPlan PlanFormat(const FormatPlanRequest& request, const PlanCancel* cancel = nullptr);

}  // namespace quillon
