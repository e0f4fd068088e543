// Name composition and the check every composed name passes before a rename:
// CheckNewName must accept exactly the names that are sound on disk, judged by
// the bytes the name really encodes to (QFile::encodeName), not by counting.
//
// Input: options 0x1F old name 0x1F new prefix 0x1F new suffix 0x1F counter
// text. The options field's bytes pick what to change, the prefix mode and the
// suffix mode. A text field starting with 0xFE is raw UTF-16 (see
// fuzz_support.h).

#include <QString>

#include "fuzz_support.h"
#include "rename/moving/file_mover.h"
#include "rename/naming/name_composition.h"
#include "rename/naming/rename_options.h"

namespace {

using quillon::fuzz::Check;

void CheckAgainstEncoding(const QString& name) {
    const bool accepted = quillon::CheckNewName(name).isEmpty();
    const bool sound = quillon::fuzz::IsSoundFileName(name);
    if (accepted) {
        Check(sound, "CheckNewName accepts a name that is not sound on disk", name);
        return;
    }
    // The platform drops trailing dots and blanks from new names, so a name
    // ending in one may be refused or changed whatever its length.
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) return;
    Check(!sound, "CheckNewName refuses a sound name", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillon;
    const auto fields = fuzz::SplitFields(data, size, 5);
    RenameOptions options;
    options.what = WhatToChange(fuzz::ByteOf(fields[0], 0) % 3);
    options.prefixMode = PrefixMode(fuzz::ByteOf(fields[0], 1) % 4);
    options.suffixMode = SuffixMode(fuzz::ByteOf(fields[0], 2) % 3);
    options.incrementText = (fuzz::ByteOf(fields[0], 3) & 1) ? QStringLiteral("1") : QString();
    options.noCounter = (fuzz::ByteOf(fields[0], 3) & 2) != 0;
    const QString oldName = fuzz::TextField(fields[1]);
    options.newPrefix = fuzz::TextField(fields[2]);
    options.newSuffix = fuzz::TextField(fields[3]);
    const QString counter = fuzz::TextField(fields[4]);

    const QString composed = ComposeNewName(oldName, options, counter);
    CheckAgainstEncoding(oldName);
    CheckAgainstEncoding(composed);
    return 0;
}
