/*
 * Moves or renames one file without replacing another, through two movers, one on disk and one in
 * memory, behind the same FileMover entry points. Move and MoveInto check the new file name with
 * CheckNewName, and only then call the implementation's MoveChecked. On disk, each attempt goes
 * through PlaceNoReplace, which tries a no-replace rename, then link plus unlink, then a stat
 * check and a plain rename. An EEXIST moves on to the next numbered candidate, taken from the
 * NameIndex when one is given and otherwise probed on disk. An EXDEV hands the move to MoveAcross,
 * which copies the file under a temporary name, places the copy without replacing, and only then
 * unlinks the source.
 */
#include "rename/file_mover.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStringBuilder>
#include <cerrno>
#include <cstring>

#include "platform/path_separator.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

constexpr int kMaxNameBytes = 255;
// Consecutive clashes one move will go through before it gives up; only a
// file system that answers "exists" for every name ever gets there.
constexpr int kMaxClashes = 100000;

// Everything after the last separator. With no separator, lastIndexOf gives -1 and the whole path
// comes back. A path ending in a separator gives an empty name, which CheckNewName refuses.
QString LastPart(const QString& path) {
    return path.mid(path.lastIndexOf(PathSeparator()) + 1);
}

// No separator means the current folder ".". A path whose only separator is its first character
// gives the separator text itself, the root, rather than an empty string.
QString FolderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(PathSeparator());
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? PathSeparatorText() : path.left(slash);
}

QString ErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// Callers with their own explanation pass it in; all others get the system text for the errno
// code.
RenameResult Failure(int code, const QString& text = {}) {
    RenameResult result;
    result.errorCode = code;
    result.error = text.isEmpty() ? ErrorText(code) : text;
    return result;
}

RenameResult Success(const QString& finalPath) {
    RenameResult result;
    result.ok = true;
    result.finalPath = finalPath;
    return result;
}

// These codes mean the call or its flag is not available here, not that the move itself failed;
// PlaceNoReplace then tries the next method.
bool Unsupported(int code) {
    return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP;
}

}  // namespace

// Returns the first reason found, in this order: empty, a dot name, a separator, NUL, half of a
// surrogate pair, then the encoded length.
QString CheckNewName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("the new name is empty");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be a file name").arg(name);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('/') || c == PathSeparator())
            return QStringLiteral("the new name \"%1\" contains \"%2\"").arg(name, QString(c));
        if (c.isNull()) return QStringLiteral("the new name contains a NUL character");
        // A valid surrogate pair is stepped over as one character, so its low half is never judged
        // alone by the isSurrogate test below.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        // Half of a character: no encoding writes it back as it was.
        if (c.isSurrogate()) return QStringLiteral("the new name contains half of a character");
    }
    // Counted in the bytes the name is written with, so the check and the
    // file system never disagree.
    if (QFile::encodeName(name).size() > kMaxNameBytes)
        return QStringLiteral("the new name is longer than %1 bytes").arg(kMaxNameBytes);
    // Empty means accepted; Move and MoveInto turn any non-empty text into an EINVAL failure
    // carrying that text.
    return {};
}

// Only the last part of newPath is checked; its folder part is passed on as given.
RenameResult FileMover::Move(const QString& oldPath, const QString& newPath) {
    const QString reason = CheckNewName(LastPart(newPath));
    if (!reason.isEmpty()) return Failure(EINVAL, reason);
    return MoveChecked(oldPath, newPath);
}

RenameResult FileMover::MoveInto(const QString& oldPath, const QString& targetFolder,
                                 const QString& newName) {
    const QString reason = CheckNewName(newName);
    if (!reason.isEmpty()) return Failure(EINVAL, reason);
    // A folder that ends in a separator and one that does not both get exactly one separator
    // before the name.
    if (targetFolder.endsWith(PathSeparator())) return MoveChecked(oldPath, targetFolder % newName);
    return MoveChecked(oldPath, targetFolder % PathSeparator() % newName);
}

DiskFileMover::DiskFileMover(FileSystemCalls& calls, NameIndex* index)
    : calls_(calls), index_(index) {}

RenameResult DiskFileMover::MoveChecked(const QString& oldPath, const QString& newPath) {
    const QByteArray source = QFile::encodeName(oldPath);
    // Used whenever the file keeps its own name. It still lstats the source, so a missing source
    // fails with its errno instead of reporting success.
    auto stayInPlace = [&] {
        struct stat info {};
        if (const int code = calls_.LStat(source, &info)) return Failure(code);
        return Success(oldPath);
    };
    if (oldPath == newPath) return stayInPlace();

    // The wanted name goes straight to the disk; the folder's names are read
    // into memory at its first clash, and from then on spare the disk every
    // probe of a taken name.
    QSet<QString> refused;
    // When an index is given and holds newPath, the first candidate already comes from FirstFree,
    // which may be a numbered name; otherwise the wanted name is tried on disk as it is.
    QString candidate =
        index_ && index_->Holds(newPath) ? index_->FirstFree(newPath, oldPath) : newPath;
    for (int clashes = 0; clashes < kMaxClashes; ++clashes) {
        // An empty candidate means no free name was found, and the loop ends with the EEXIST
        // failure below.
        if (candidate.isEmpty()) break;
        // The file's own name is the first free one: it keeps it.
        if (candidate == oldPath) return stayInPlace();
        int code = PlaceNoReplace(source, QFile::encodeName(candidate));
        // A case-only rename on a case-insensitive file system gets EEXIST because the target
        // finds the source itself. Only for the wanted name, never a numbered one, and only when
        // both names are the same inode is the plain, replacing rename used.
        if (code == EEXIST && candidate == newPath && IsCaseAliasOf(source, oldPath, candidate)) {
            code = calls_.Rename(source, QFile::encodeName(candidate));
        }
        if (code == 0) {
            Moved(oldPath, candidate);
            return Success(candidate);
        }
        // On another file system the copy path continues from the current candidate and keeps the
        // wanted name for any further numbering.
        if (code == EXDEV) return MoveAcross(oldPath, newPath, candidate);
        if (code != EEXIST) return Failure(code);
        refused.insert(candidate);
        candidate = NextCandidate(newPath, candidate, oldPath);
        // Without an index, NextCandidate returned empty and the next numbered name is probed on
        // disk instead. Refused names count as taken even if a later stat says otherwise. oldPath
        // counts as free, so the file may settle on its own name, which the check at the top of
        // the loop turns into staying in place.
        if (!index_) {
            candidate = UniqueFileName(newPath, [&](const QString& path) {
                return path != oldPath && (refused.contains(path) || FileExists(path));
            });
        }
    }
    // Reached after kMaxClashes clashes, or when no candidate was left.
    return Failure(EEXIST, QStringLiteral("no free numbered name is left"));
}

// Returns 0 once the file sits at `to`, EEXIST when `to` is taken, or else the errno of the step
// that failed.
int DiskFileMover::PlaceNoReplace(const QByteArray& from, const QByteArray& to) {
    const int code = calls_.RenameNoReplace(from, to);
    if (!Unsupported(code)) return code;
    // A new hard link fails when the name is taken, just as the flag would.
    const int linked = calls_.Link(from, to);
    if (linked == 0) {
        const int unlinked = calls_.Unlink(from);
        // Both names now point at the file. Only if dropping the old name fails is the new link
        // removed again and the unlink error returned.
        if (unlinked == 0) return 0;
        calls_.Unlink(to);
        return unlinked;
    }
    // EPERM and EMLINK, like the unsupported codes, mean no hard link can be made here, so they
    // fall through to check-then-rename. Any other link error, EEXIST included, is returned as it
    // is.
    if (linked != EPERM && linked != EMLINK && !Unsupported(linked)) return linked;
    // No atomic way on this file system: check, then rename.
    struct stat existing {};
    const int looked = calls_.LStat(to, &existing);
    if (looked == 0) return EEXIST;
    if (looked != ENOENT) return looked;
    return calls_.Rename(from, to);
}

// A case-only change on a case-insensitive file system: the target name finds
// the source itself. A second hard link of the file is a different name and
// stays a clash.
bool DiskFileMover::IsCaseAliasOf(const QByteArray& source, const QString& sourcePath,
                                  const QString& target) {
    // The folder text must be equal and the names equal ignoring case. For example, "a.txt" to
    // "A.txt" in one folder qualifies, but the same names in different folders never do.
    if (FolderPart(sourcePath) != FolderPart(target)) return false;
    if (QString::compare(LastPart(sourcePath), LastPart(target), Qt::CaseInsensitive) != 0)
        return false;
    struct stat from {
    }, to{};
    if (calls_.LStat(source, &from) != 0) return false;
    if (calls_.LStat(QFile::encodeName(target), &to) != 0) return false;
    // Same device and inode means the target name resolves to the very file being renamed. An
    // lstat failure on either side counts as not an alias.
    return from.st_dev == to.st_dev && from.st_ino == to.st_ino;
}

// The taken name is added to the index before asking again, so FirstFree skips it; vacating is the
// mover's own source, counted as free. Without an index it returns empty and the caller probes the
// disk.
QString DiskFileMover::NextCandidate(const QString& wanted, const QString& taken,
                                     const QString& vacating) {
    if (!index_) return {};
    index_->Add(taken);
    return index_->FirstFree(wanted, vacating);
}

// Keeps the index in step with the disk after a successful move; does nothing without an index.
void DiskFileMover::Moved(const QString& from, const QString& to) {
    if (!index_) return;
    index_->NoteRemoved(from);
    index_->NoteAdded(to);
}

RenameResult DiskFileMover::MoveAcross(const QString& oldPath, const QString& wanted,
                                       QString candidate) {
    const QByteArray source = QFile::encodeName(oldPath);
    struct stat info {};
    if (const int code = calls_.LStat(source, &info)) return Failure(code);
    // Only regular files and symbolic links are copied. Folders and other kinds are refused with
    // ENOTSUP before anything is written.
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return Failure(ENOTSUP, QStringLiteral("only files can be moved to another file system"));
    }
    QSet<QString> refused;
    // Gives the next candidate after a clash, from the index when there is one, else probed on
    // disk with every refused name excluded. Unlike the same-device loop, oldPath gets no
    // exemption here.
    auto next = [&](const QString& taken) {
        refused.insert(taken);
        const QString fromIndex = NextCandidate(wanted, taken, oldPath);
        if (index_) return fromIndex;
        return UniqueFileName(wanted, [&](const QString& path) {
            return refused.contains(path) || FileExists(path);
        });
    };

    QByteArray temporary;
    QByteArray linkTarget;
    // A symbolic link is recreated from its target text, so only the link itself moves. A regular
    // file is first copied into a temporary in the target folder, so placing it is a rename within
    // one file system.
    if (S_ISLNK(info.st_mode)) {
        if (const int code = calls_.ReadLink(source, &linkTarget)) return Failure(code);
    } else if (const int code = CopyToTemporary(source, info, FolderPart(candidate), &temporary)) {
        return Failure(code);
    }

    // Starts as EEXIST, so that if the loop never runs because candidate is already empty, the
    // failure below gives the no-free-name text.
    int placed = EEXIST;
    for (int clashes = 0; clashes < kMaxClashes && !candidate.isEmpty(); ++clashes) {
        const QByteArray target = QFile::encodeName(candidate);
        // The copy is placed with the same no-replace rename as any other move. A link is created
        // straight at the candidate, and symlink itself fails with EEXIST on a taken name.
        placed = linkTarget.isNull() ? PlaceNoReplace(temporary, target)
                                     : calls_.Symlink(linkTarget, target);
        if (placed != EEXIST) break;
        candidate = next(candidate);
    }
    // On any failure the temporary copy is removed, so nothing is left in the target folder; for a
    // link nothing was created.
    if (placed != 0) {
        if (!temporary.isEmpty()) calls_.Unlink(temporary);
        return candidate.isEmpty()
                   ? Failure(EEXIST, QStringLiteral("no free numbered name is left"))
                   : Failure(placed);
    }
    // The new entry is synced to the disk before the source entry is removed; the result of the
    // sync is not checked.
    calls_.SyncFolder(QFile::encodeName(FolderPart(candidate)));

    const int removed = calls_.Unlink(source);
    if (removed == 0) {
        Moved(oldPath, candidate);
        return Success(candidate);
    }
    if (removed == EROFS) {
        // A read-only medium keeps its file; the copy is the moved file.
        if (index_) index_->NoteAdded(candidate);
        RenameResult result = Success(candidate);
        result.sourceLeft = true;
        return result;
    }
    // The source stays where it was, so the copy must not stay as well.
    calls_.Unlink(QFile::encodeName(candidate));
    return Failure(removed,
                   QStringLiteral("cannot remove the original: %1").arg(ErrorText(removed)));
}

// Closes `in` on every path. On success, *temporary names a synced copy carrying the source's
// owner (where allowed), mode and times; on failure nothing is left behind.
int DiskFileMover::CopyToTemporary(const QByteArray& source, const struct stat& info,
                                   const QString& folder, QByteArray* temporary) {
    int in = -1;
    if (const int code = calls_.OpenForReading(source, &in)) return code;
    int out = -1;
    int code = EEXIST;
    QByteArray name;
    // Tries a random base-36 tag under a dot name. A clash with an existing name just tries
    // another tag, up to 100 times, and any other error stops at once.
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        const QString tag = QString::number(QRandomGenerator::global()->generate64(), 36);
        name = QFile::encodeName(AddBackslash(folder) + QStringLiteral(".quillon-") + tag +
                                 QStringLiteral(".part"));
        // Created readable only by the owner while the data goes in; CopyAttributes sets the
        // source's mode afterwards.
        code = calls_.CreateExclusive(name, 0600, &out);
    }
    if (code != 0) {
        calls_.Close(in);
        return code;
    }
    code = calls_.CopyData(in, out);
    // Each step runs only if all before it succeeded. Close always runs, and its error counts only
    // when nothing failed earlier.
    if (code == 0) code = calls_.CopyAttributes(out, info);
    if (code == 0) code = calls_.Sync(out);
    const int closed = calls_.Close(out);
    if (code == 0) code = closed;
    calls_.Close(in);
    if (code != 0) {
        calls_.Unlink(name);
        return code;
    }
    *temporary = name;
    return 0;
}

// Mirrors the disk path in memory. The source must be in the index, the target is FirstFree with
// the source counted free, and the index changes only when the name does.
RenameResult SimulatedFileMover::MoveChecked(const QString& oldPath, const QString& newPath) {
    if (!index_.Taken(oldPath)) return Failure(ENOENT);
    if (oldPath == newPath) return Success(oldPath);
    const QString candidate = index_.FirstFree(newPath, oldPath);
    if (candidate.isEmpty())
        return Failure(EEXIST, QStringLiteral("no free numbered name is left"));
    // FirstFree may return oldPath itself, the same outcome as staying in place on disk.
    if (candidate != oldPath) {
        index_.Remove(oldPath);
        index_.Add(candidate);
    }
    return Success(candidate);
}

// A one-off mover with the real calls and no index, so every numbered-name search probes the disk.
RenameResult RenameFileWithResult(const QString& oldPath, const QString& newPath) {
    DiskFileMover mover;
    return mover.Move(oldPath, newPath);
}

bool RenameFile(const QString& oldPath, const QString& newPath) {
    return RenameFileWithResult(oldPath, newPath).ok;
}

}  // namespace quillon
