#pragma once

#include <QSet>
#include <QString>
#include <ctime>
#include <functional>
#include <vector>

#include "rename/moving/case_folded_names.h"
#include "rename/moving/file_system_calls.h"
#include "rename/listing/folder_handle.h"
#include "rename/moving/name_index.h"
#include "textutil/path_functions.h"

namespace quillon {

// What became of one rename or move.
struct RenameResult {
    bool ok = false;
    QString finalPath;        // where the file is now; a numbered variant after a clash
    QString error;            // why it failed, for the user
    QString failedPath;       // on failure: the name that was refused (maybe a numbered one)
    int errorCode = 0;        // the errno of the failing step, 0 when none
    bool sourceLeft = false;  // moved by copy, but a read-only source stays

    explicit operator bool() const { return ok; }
};

// Why a composed name cannot be a file name in its folder, or empty when it
// can: empty, ".", "..", a "/" or NUL, or longer than 255 bytes.
QString CheckNewName(const QString& name);

// A move's two names as the system calls take them, encoded ahead of the
// move. They depend on nothing the disk says, so a run makes them for the
// next files while the current one is in the kernel.
struct PreparedMove {
    FileRef source;
    FileRef target;  // the wanted name; a numbered variant is encoded when needed
    bool ready = false;
};

// A folder as a mover will have it bound, for encoding moves ahead: the
// descriptor of the bound handle, the folder's path without trailing
// separators, and that path's encoding with one.
struct BoundFolderRef {
    int fd = -1;
    QString key;
    QByteArray prefix;

    static BoundFolderRef Of(int fd, const QString& folder);
};

// Renames or moves one file without ever replacing another. Disk and
// simulation implement it; RenameFiles runs over either.
class FileMover {
  public:
    virtual ~FileMover() = default;

    // Both full paths. A taken target gives the first free numbered variant.
    // The last part of newPath is checked as a file name first.
    RenameResult Move(const QString& oldPath, const QString& newPath);

    // The composed `newName` in `targetFolder`: the name is checked first, so
    // it can never lead into another folder.
    RenameResult MoveInto(const QString& oldPath, const QString& targetFolder,
                          const QString& newName);
    // The same, for a caller that has joined the folder and the name already:
    // `joinedPath` must be the target folder, a separator and `newName`.
    // `prepared`, when given and ready, is what Prepare gave for these two
    // paths.
    RenameResult MoveIntoJoined(const QString& oldPath, const QString& newName,
                                const QString& joinedPath, const PreparedMove* prepared = nullptr);

    // The encodings a move from oldPath to newPath will use; not ready for a
    // mover that needs none. It only reads the folder bindings, so another
    // thread may call it while this mover moves files, as long as no folder
    // is bound or unbound meanwhile.
    virtual PreparedMove Prepare(const QString& oldPath, const QString& newPath) const {
        Q_UNUSED(oldPath);
        Q_UNUSED(newPath);
        return {};
    }

    // As Prepare would give with `folder` bound, for two paths in that
    // folder; not ready otherwise. It reads nothing of the mover's own, so
    // another thread may call it at any time.
    virtual PreparedMove PrepareIn(const BoundFolderRef& folder, const QString& oldPath,
                                   const QString& newPath) const {
        Q_UNUSED(folder);
        Q_UNUSED(oldPath);
        Q_UNUSED(newPath);
        return {};
    }

    // Until unbound, moves from and into `folder` (as the paths given to Move
    // name it) go through `handle`: they reach the folder that was opened
    // and listed, whatever its path leads to meanwhile. A simulation has no
    // use for it.
    virtual void BindFolder(const QString& folder, const FolderHandle& handle) {
        Q_UNUSED(folder);
        Q_UNUSED(handle);
    }
    virtual void UnbindFolder(const QString& folder) { Q_UNUSED(folder); }

  protected:
    // The name of newPath has passed CheckNewName.
    virtual RenameResult MoveChecked(const QString& oldPath, const QString& newPath) = 0;
    // The same with the encodings Prepare made for the two paths.
    virtual RenameResult MovePrepared(const QString& oldPath, const QString& newPath,
                                      const PreparedMove& prepared) {
        Q_UNUSED(prepared);
        return MoveChecked(oldPath, newPath);
    }
};

// Binds a folder to a mover for the length of a scope.
class FolderBinding {
  public:
    FolderBinding(FileMover& mover, const QString& folder, const FolderHandle& handle)
        : mover_(mover), folder_(folder), bound_(handle.IsOpen()) {
        if (bound_) mover_.BindFolder(folder_, handle);
    }
    ~FolderBinding() {
        if (bound_) mover_.UnbindFolder(folder_);
    }
    FolderBinding(const FolderBinding&) = delete;
    FolderBinding& operator=(const FolderBinding&) = delete;

  private:
    FileMover& mover_;
    QString folder_;
    bool bound_;
};

// The disk. Every rename is atomic and no-replace: renameat2 with
// RENAME_NOREPLACE; where the file system refuses the flag, link and unlink;
// where it refuses both, the name is reserved with an exclusive create and
// the rename replaces only that reservation. A clash takes the next free
// numbered name. A change of letter case only goes through a temporary name
// when the direct rename finds the name taken, so it works on file systems
// that ignore case and still never replaces on those that do not. Another
// file system gets a copy in a file without a name (or, where there are
// none, an exclusive temporary name), synced, then named without replacing,
// before the source goes.
class DiskFileMover : public FileMover {
  public:
    // Without an index every numbered-name search probes the disk.
    explicit DiskFileMover(FileSystemCalls& calls = RealFileSystemCalls(),
                           NameIndex* index = nullptr);

    void BindFolder(const QString& folder, const FolderHandle& handle) override;
    void UnbindFolder(const QString& folder) override;
    PreparedMove Prepare(const QString& oldPath, const QString& newPath) const override;
    PreparedMove PrepareIn(const BoundFolderRef& folder, const QString& oldPath,
                           const QString& newPath) const override;

    // Moves one file to exactly `newPath` in the same file system, never
    // replacing and never numbering: 0, EEXIST when the name is taken by
    // another entry, or the errno of the failure. A name that differs only in
    // letter case goes the same two-step way as in a run. The restore of a
    // run's names uses it.
    int MoveExactly(const QString& oldPath, const QString& newPath);
    // The same for names encoded already, as Ref gives them for the two
    // paths (relative to a bound folder's handle, or full paths).
    int MoveExactly(const FileRef& source, const FileRef& target);

    // A new run starts: temporary copies that earlier runs left behind (a
    // run killed in the middle of a copy) are removed from the folders this
    // run copies into, if they are older than now.
    void BeginRun();

  protected:
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override;
    RenameResult MovePrepared(const QString& oldPath, const QString& newPath,
                              const PreparedMove& prepared) override;
    // Every name in a folder, through its bound handle when it has one.
    std::optional<QStringList> ListNames(const QString& folder) const;

  private:
    struct Bound {
        QString key;
        FolderHandle handle;
        QByteArray prefix;  // the folder's path with a trailing separator
    };
    const Bound* BoundFolder(QStringView folderKey) const;
    FileRef Ref(const QString& path) const;
    RenameResult MoveFrom(const QString& oldPath, const QString& newPath, const FileRef& source,
                          const FileRef* wantedTarget);
    FileRef FolderRef(const QString& folder) const;
    int PlaceNoReplace(const FileRef& from, const FileRef& to);
    int ReserveThenRename(const FileRef& from, const FileRef& to);
    int ChangeCase(const QString& oldPath, const FileRef& source, const FileRef& target,
                   QString* strandedAt);
    RenameResult MoveAcross(const QString& oldPath, const QString& wanted, QString candidate);
    int CopyToFolder(const FileRef& source, const struct stat& info, const QString& folder,
                     int* unnamed, FileRef* temporary);
    void RemoveLeftovers(const QString& folder);
    QString NextCandidate(const QString& wanted, const QString& taken, const QString& vacating);
    void Moved(const QString& from, const QString& to);

    FileSystemCalls& calls_;
    NameIndex* index_;
    std::vector<Bound> bound_;
    struct timespec runStart_ {};
    QSet<QString> cleaned_;  // folders whose leftovers this run has removed
};

namespace detail {
struct OwnedNameIndex {
    NameIndex ownedIndex;
};
}  // namespace detail

// The mover of a run: the disk, with the names of the folders it writes into
// held in memory, so numbered names are found without probing every number.
class IndexedDiskFileMover : private detail::OwnedNameIndex, public DiskFileMover {
  public:
    explicit IndexedDiskFileMover(FileSystemCalls& calls = RealFileSystemCalls())
        : DiskFileMover(calls, &ownedIndex) {
        ForgetNames();
    }

    // Drops the names held so far. A mover that outlives one run calls it
    // when the next run starts: between runs the folders may have changed,
    // and a stale name would push files to needlessly high numbers.
    void ForgetNames() {
        ownedIndex = NameIndex([this](const QString& folder) { return ListNames(folder); },
                               [](const QString& path) { return FileExists(path); });
        BeginRun();
    }
};

// A move in memory: the names of the index are the folder. It answers what a
// disk run would do when nothing else touches the folders, numbered names
// included (each checked as a file name, as the disk checks it), and changes
// nothing on disk. In folders for which `ignoresCase` answers true, names
// that differ only in letter case are one, as there on disk.
class SimulatedFileMover : public FileMover {
  public:
    using CaseTest = std::function<bool(const QString& folder)>;
    explicit SimulatedFileMover(NameIndex& index, CaseTest ignoresCase = {})
        : index_(index), ignoresCase_(std::move(ignoresCase)), folded_(index) {}

  protected:
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override;

  private:
    NameIndex& index_;
    CaseTest ignoresCase_;
    CaseFoldedNames folded_;
};

// One rename or move on disk: the full result, and the plain success flag.
RenameResult RenameFileWithResult(const QString& oldPath, const QString& newPath);
bool RenameFile(const QString& oldPath, const QString& newPath);

}  // namespace quillon
