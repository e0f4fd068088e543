#pragma once

#include <QString>

#include "rename/file_system_calls.h"
#include "rename/name_index.h"

namespace quillon {

// What became of one rename or move.
struct RenameResult {
    bool ok = false;
    QString finalPath;        // where the file is now; a numbered variant after a clash
    QString error;            // why it failed, for the user
    int errorCode = 0;        // the errno of the failing step, 0 when none
    bool sourceLeft = false;  // moved by copy, but a read-only source stays

    explicit operator bool() const { return ok; }
};

// Why a composed name cannot be a file name in its folder, or empty when it
// can: empty, ".", "..", a "/" or NUL, or longer than 255 bytes.
QString CheckNewName(const QString& name);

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

  protected:
    // The name of newPath has passed CheckNewName.
    virtual RenameResult MoveChecked(const QString& oldPath, const QString& newPath) = 0;
};

// The disk. Every rename is atomic and no-replace: renameat2 with
// RENAME_NOREPLACE; where the file system refuses the flag, link and unlink;
// only where neither exists, a check and a plain rename. A clash takes the
// next free numbered name; another file system gets a copy made exclusively
// under a temporary name, synced and renamed into place without replacing
// before the source goes.
class DiskFileMover : public FileMover {
  public:
    // Without an index every numbered-name search probes the disk.
    explicit DiskFileMover(FileSystemCalls& calls = RealFileSystemCalls(),
                           NameIndex* index = nullptr);

  protected:
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override;

  private:
    int PlaceNoReplace(const QByteArray& from, const QByteArray& to);
    bool IsCaseAliasOf(const QByteArray& source, const QString& sourcePath, const QString& target);
    RenameResult MoveAcross(const QString& oldPath, const QString& wanted, QString candidate);
    int CopyToTemporary(const QByteArray& source, const struct stat& info, const QString& folder,
                        QByteArray* temporary);
    QString NextCandidate(const QString& wanted, const QString& taken, const QString& vacating);
    void Moved(const QString& from, const QString& to);

    FileSystemCalls& calls_;
    NameIndex* index_;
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
        : DiskFileMover(calls, &ownedIndex) {}

    // Drops the names held so far. A mover that outlives one run calls it
    // when the next run starts: between runs the folders may have changed,
    // and a stale name would push files to needlessly high numbers.
    void ForgetNames() { ownedIndex = NameIndex(); }
};

// A move in memory: the names of the index are the folder. It answers what a
// disk run would do when nothing else touches the folders, numbered names
// included, and changes nothing on disk.
class SimulatedFileMover : public FileMover {
  public:
    explicit SimulatedFileMover(NameIndex& index) : index_(index) {}

  protected:
    RenameResult MoveChecked(const QString& oldPath, const QString& newPath) override;

  private:
    NameIndex& index_;
};

// One rename or move on disk: the full result, and the plain success flag.
RenameResult RenameFileWithResult(const QString& oldPath, const QString& newPath);
bool RenameFile(const QString& oldPath, const QString& newPath);

}  // namespace quillon
