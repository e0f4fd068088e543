/*
 * Keeps the preview field and the option controls in step as the user picks what to change, the
 * prefix and suffix modes, and the no-counter box. Each handler takes a copy of the controls,
 * rewrites the two preview halves and the enabled flags, and returns the copy. PreviewDisplayText
 * then joins the halves, filling an empty one from the sample name. ChoosePrefixMode calls
 * NoCounterChanged itself when it has to untick the box.
 */
#include "rename/naming/preview.h"

#include "textutil/path_functions.h"

namespace quillon {

namespace {

const QString kSamplePrefix = QStringLiteral("Preview");
const QString kSampleSuffix = QStringLiteral(".html");

// These indexes follow the what-to-change group's numbering, the same as WhatToChange.
constexpr int kPrefixOnly = 0;
constexpr int kSuffixOnly = 1;
constexpr int kWholeName = 2;

}  // namespace

QString PreviewDisplayText(const QString& previewPrefix, const QString& previewSuffix) {
    // Dots and spaces at the end go as they go from every new name.
    return DropTrailingDotsAndBlanks((previewPrefix.isEmpty() ? kSamplePrefix : previewPrefix) +
                                     (previewSuffix.isEmpty() ? kSampleSuffix : previewSuffix));
}

PreviewControls ChooseWhatToChange(PreviewControls c, int index) {
    // The halves are copied from the boxes before any box is cleared, so the half that stays
    // active keeps its text.
    c.previewPrefix = c.newPrefix;
    c.previewSuffix = c.newSuffix;
    c.whatToChange = index;
    switch (index) {
        case kPrefixOnly:
            c.prefixFrameEnabled = true;
            c.suffixFrameEnabled = false;
            c.newSuffix.clear();
            c.previewSuffix.clear();
            break;
        case kSuffixOnly:
            c.prefixFrameEnabled = false;
            c.suffixFrameEnabled = true;
            c.newPrefix.clear();
            c.previewPrefix.clear();
            break;
        case kWholeName:
            // The halves keep what the boxes held, so the preview shows the
            // two texts run together until a mode is chosen.
            c.prefixFrameEnabled = true;
            c.suffixFrameEnabled = true;
            c.newSuffix.clear();
            c.newPrefix.clear();
            break;
        // An unknown index is still stored in whatToChange, but the frames and boxes stay as they
        // were.
        default:
            break;
    }
    return c;
}

PreviewControls ChoosePrefixMode(PreviewControls c, int index, const QString& deleteExample) {
    const QString& increment = c.increment;
    switch (index) {
        case 0:
            // Replace mode always takes the counter. The no-counter box is unticked through
            // NoCounterChanged and greyed, and an empty increment becomes "1" so the preview shows
            // a number.
            c.noCounterEnabled = false;
            if (c.noCounterTicked) {
                c.noCounterTicked = false;
                c = NoCounterChanged(c);
            }
            c.incrementEnabled = true;
            if (c.increment.isEmpty()) c.increment = QStringLiteral("1");
            c.previewPrefix = c.newPrefix + c.increment;
            break;
        case 1:
            c.noCounterEnabled = true;
            // Worked with new prefix "doc" and increment "2": before shows "doc2Preview" and after
            // shows "Previewdoc2". The increment text stands in for the counter.
            c.previewPrefix = c.newPrefix + increment + kSamplePrefix;
            break;
        case 2:
            c.noCounterEnabled = true;
            c.previewPrefix = kSamplePrefix + c.newPrefix + increment;
            break;
        case 3:
            c.noCounterEnabled = false;
            // Delete mode takes no counter, so the increment box is emptied. In whole-name mode
            // the prefix half is left as it was.
            c.increment.clear();
            if (c.whatToChange != kWholeName) c.previewPrefix = deleteExample;
            break;
        default:
            break;
    }
    // In prefix-only mode the suffix half is cleared, so the sample suffix shows.
    if (c.whatToChange == kPrefixOnly) c.previewSuffix.clear();
    return c;
}

PreviewControls ChooseSuffixMode(PreviewControls c, int index) {
    // An empty new suffix adds no lone dot to the preview.
    const QString dotted = c.newSuffix.isEmpty() ? QString() : QStringLiteral(".") + c.newSuffix;
    switch (index) {
        case 0:
            c.previewSuffix = dotted;
            break;
        case 1:
            c.previewSuffix = dotted + kSampleSuffix;
            break;
        case 2:
            c.previewSuffix = kSampleSuffix + dotted;
            break;
        default:
            break;
    }
    // In suffix-only mode the prefix half is cleared, so the sample prefix shows.
    if (c.whatToChange == kSuffixOnly) c.previewPrefix.clear();
    return c;
}

PreviewControls NoCounterChanged(PreviewControls c) {
    if (c.noCounterTicked) {
        // Ticking clears and greys the increment box. Unticking only enables it again and leaves
        // it empty.
        c.increment.clear();
        c.incrementEnabled = false;
    } else {
        c.incrementEnabled = true;
    }
    return c;
}

}  // namespace quillon
