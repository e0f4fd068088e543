#pragma once

#include <QString>

namespace quillon {

// Which run asks: the rename run refuses the system folders and, without an
// output folder, a read-only medium; the formatting run refuses an optical
// medium only (its files cannot be renamed there, and it has no output
// folder), and never looks at the system folders.
enum class RunKind { Rename, Format };

// Where a run is about to start, as its front knows it.
struct RunPlace {
    RunKind kind = RunKind::Rename;
    QString folder;     // the start folder, as the user gave it
    QString driveText;  // the window's drive list text (a mount root); empty elsewhere
    // A rename run whose files may go into an output folder: the window
    // always (it asks for one), the command line with --output.
    bool outputFolder = false;
};

// Why a run may not start; None when it may.
enum class RefusalKind {
    None,
    SystemFolder,    // the system or Windows folder, named as it is or through a link
    MediumGone,      // an optical drive whose folder cannot be read (the disc was taken out)
    ReadOnlyMedium,  // a rename on a read-only medium with no output folder to move into
    OpticalMedium,   // a formatting run on an optical medium
};

struct Refusal {
    RefusalKind kind = RefusalKind::None;
    QString systemFolder;  // for SystemFolder: the protected folder it is

    explicit operator bool() const { return kind != RefusalKind::None; }
};

// The one refusal rule of every front: the window's runs, their preview
// list, and quillon-cli with and without --apply.
Refusal RunRefusal(const RunPlace& place);

}  // namespace quillon
