#pragma once

#include <QString>

namespace quillon {

// The choices of the prefix/suffix frames, numbered as the option groups are.
enum class WhatToChange { Prefix = 0, Suffix = 1, Whole = 2 };
enum class PrefixMode { Replace = 0, Before = 1, After = 2, Delete = 3 };
enum class SuffixMode { Replace = 0, Before = 1, After = 2 };

// A snapshot of the rename controls. The window disables its controls for
// the length of a run, so one snapshot taken at the start of the run stands
// for every read of the controls during it. Defaults are the window's start
// state.
struct RenameOptions {
    WhatToChange what = WhatToChange::Suffix;
    PrefixMode prefixMode = PrefixMode::Before;
    SuffixMode suffixMode = SuffixMode::After;
    QString newPrefix;
    QString newSuffix;
    QString incrementText;  // the raw text of the increment box
    bool noCounter = false;
    bool subfolders = false;
};

}  // namespace quillon
