#pragma once

#include <QString>

namespace quillon {

// The part of the main window that the preview handlers read and change:
// which rename options are chosen, the three option boxes, which of them
// are usable, and the two halves of the preview. The handlers below are
// pure, so the window copies its controls in, calls one, and copies back.
struct PreviewControls {
    int whatToChange = 1;  // Option1: 0 prefix only, 1 suffix only, 2 whole name
    bool prefixFrameEnabled = false;
    bool suffixFrameEnabled = true;
    QString newPrefix;
    QString newSuffix;
    QString increment;
    bool incrementEnabled = true;
    bool noCounterTicked = false;
    bool noCounterEnabled = true;
    QString previewPrefix;
    QString previewSuffix;
};

// What the preview field shows for the two halves: each empty half falls
// back to its part of the sample name "Preview.html", and trailing dots and
// spaces are dropped as from every new name.
QString PreviewDisplayText(const QString& previewPrefix, const QString& previewSuffix);

// The field's text for the current halves.
inline QString PreviewDisplayText(const PreviewControls& c) {
    return PreviewDisplayText(c.previewPrefix, c.previewSuffix);
}

// A button of the what-to-change group was chosen (0, 1 or 2).
PreviewControls ChooseWhatToChange(PreviewControls c, int index);

// A prefix mode was chosen (0 replace, 1 before, 2 after, 3 delete).
// deleteExample is the text that stands for the delete mode in the preview.
PreviewControls ChoosePrefixMode(PreviewControls c, int index, const QString& deleteExample);

// A suffix mode was chosen (0 replace, 1 before, 2 after).
PreviewControls ChooseSuffixMode(PreviewControls c, int index);

// The no-counter box has just been ticked or unticked (c holds its new state).
PreviewControls NoCounterChanged(PreviewControls c);

}  // namespace quillon
