#include "rename/moving/file_mover.h"

#include <dirent.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStringBuilder>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/path_separator.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

constexpr int kMaxNameBytes = 255;
// Consecutive clashes one move will go through before it gives up; only a
// file system that answers "exists" for every name ever gets there.
constexpr int kMaxClashes = 100000;

QString LastPart(const QString& path) {
    return path.mid(path.lastIndexOf(PathSeparator()) + 1);
}

QString FolderPart(const QString& path) {
    const qsizetype slash = path.lastIndexOf(PathSeparator());
    if (slash < 0) return QStringLiteral(".");
    return slash == 0 ? PathSeparatorText() : path.left(slash);
}

// Folders are told apart without their trailing separators, but for the root.
QStringView FolderKey(QStringView folder) {
    while (folder.size() > 1 && folder.endsWith(PathSeparator())) folder.chop(1);
    return folder;
}

QString JoinName(const QString& folder, const QString& name) {
    if (folder.endsWith(PathSeparator())) return folder % name;
    return folder % PathSeparator() % name;
}

// Same folder, and the same name but for letter case.
bool IsCaseChange(const QString& oldPath, const QString& newPath) {
    if (FolderKey(FolderPart(oldPath)) != FolderKey(FolderPart(newPath))) return false;
    const QString from = LastPart(oldPath);
    const QString to = LastPart(newPath);
    return from != to && QString::compare(from, to, Qt::CaseInsensitive) == 0;
}

QString RandomTag() {
    return QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The temporary copies a move across file systems makes where the target
// has no unnamed files: ".quillon-TAG.part".
bool IsCopyLeftover(const char* name) {
    const size_t length = std::strlen(name);
    return std::strncmp(name, ".quillon-", 9) == 0 && length > 14 &&
           std::strcmp(name + length - 5, ".part") == 0;
}

bool Before(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

QString ErrorText(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

RenameResult Success(const QString& finalPath) {
    RenameResult result;
    result.ok = true;
    result.finalPath = finalPath;
    return result;
}

RenameResult Failure(int code, const QString& text = {}, const QString& failedPath = {}) {
    RenameResult result;
    result.errorCode = code;
    result.error = text.isEmpty() ? ErrorText(code) : text;
    result.failedPath = failedPath;
    return result;
}

// A numbered variant is checked as the composed name was: with room for
// "(n)" a name can outgrow the file system's limit.
RenameResult CheckNumbered(const QString& candidate) {
    const QString reason = CheckNewName(LastPart(candidate));
    if (reason.isEmpty()) return Success(candidate);
    return Failure(EINVAL, reason, candidate);
}

bool Unsupported(int code) {
    return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP;
}

}  // namespace

QString CheckNewName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("the new name is empty");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\"%1\" cannot be a file name").arg(name);
    // Counted in the bytes the name is written with (UTF-8, as file names
    // are encoded), so the check and the file system never disagree.
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == QLatin1Char('/') || c == PathSeparator())
            return QStringLiteral("the new name \"%1\" contains \"%2\"").arg(name, QString(c));
        if (c.isNull()) return QStringLiteral("the new name contains a NUL character");
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            bytes += 4;
            continue;
        }
        // Half of a character: no encoding writes it back as it was.
        if (c.isSurrogate()) return QStringLiteral("the new name contains half of a character");
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : 3;
    }
    if (bytes > kMaxNameBytes)
        return QStringLiteral("the new name is longer than %1 bytes").arg(kMaxNameBytes);
    return {};
}

RenameResult FileMover::Move(const QString& oldPath, const QString& newPath) {
    const QString reason = CheckNewName(LastPart(newPath));
    if (!reason.isEmpty()) return Failure(EINVAL, reason, newPath);
    return MoveChecked(oldPath, newPath);
}

RenameResult FileMover::MoveInto(const QString& oldPath, const QString& targetFolder,
                                 const QString& newName) {
    const QString reason = CheckNewName(newName);
    if (!reason.isEmpty()) return Failure(EINVAL, reason, JoinName(targetFolder, newName));
    return MoveChecked(oldPath, JoinName(targetFolder, newName));
}

RenameResult FileMover::MoveIntoJoined(const QString& oldPath, const QString& newName,
                                       const QString& joinedPath, const PreparedMove* prepared) {
    const QString reason = CheckNewName(newName);
    if (!reason.isEmpty()) return Failure(EINVAL, reason, joinedPath);
    if (prepared && prepared->ready) return MovePrepared(oldPath, joinedPath, *prepared);
    return MoveChecked(oldPath, joinedPath);
}

DiskFileMover::DiskFileMover(FileSystemCalls& calls, NameIndex* index)
    : calls_(calls), index_(index) {
    BeginRun();
}

void DiskFileMover::BeginRun() {
    clock_gettime(CLOCK_REALTIME, &runStart_);
    cleaned_.clear();
}

BoundFolderRef BoundFolderRef::Of(int fd, const QString& folder) {
    const QString key = FolderKey(folder).toString();
    return {fd, key, QFile::encodeName(JoinName(key, QString()))};
}

void DiskFileMover::BindFolder(const QString& folder, const FolderHandle& handle) {
    UnbindFolder(folder);
    BoundFolderRef ref = BoundFolderRef::Of(handle.Fd(), folder);
    bound_.push_back({std::move(ref.key), handle, std::move(ref.prefix)});
}

void DiskFileMover::UnbindFolder(const QString& folder) {
    const QStringView key = FolderKey(folder);
    std::erase_if(bound_, [&](const Bound& bound) { return bound.key == key; });
}

const DiskFileMover::Bound* DiskFileMover::BoundFolder(QStringView folderKey) const {
    for (const Bound& bound : bound_) {
        if (bound.key == folderKey) return &bound;
    }
    return nullptr;
}

FileRef DiskFileMover::Ref(const QString& path) const {
    if (!bound_.empty()) {
        const qsizetype slash = path.lastIndexOf(PathSeparator());
        const QStringView folder =
            slash < 0 ? QStringView() : FolderKey(QStringView(path).left(slash == 0 ? 1 : slash));
        if (const Bound* bound = BoundFolder(folder)) {
            // Encoded straight from the path: no copy of the name in between.
            const QByteArray name = QStringView(path).mid(slash + 1).toLocal8Bit();
            return {bound->handle.Fd(), name, bound->prefix + name};
        }
    }
    return FileRef::AtPath(QFile::encodeName(path));
}

FileRef DiskFileMover::FolderRef(const QString& folder) const {
    if (const Bound* bound = BoundFolder(FolderKey(folder)))
        return {bound->handle.Fd(), QByteArrayLiteral("."), bound->prefix};
    return FileRef::AtPath(QFile::encodeName(folder));
}

std::optional<QStringList> DiskFileMover::ListNames(const QString& folder) const {
    if (const Bound* bound = BoundFolder(FolderKey(folder)))
        return ListFolderEntries(bound->handle);
    return ListFolderEntries(folder);
}

PreparedMove DiskFileMover::Prepare(const QString& oldPath, const QString& newPath) const {
    return {Ref(oldPath), Ref(newPath), true};
}

PreparedMove DiskFileMover::PrepareIn(const BoundFolderRef& folder, const QString& oldPath,
                                      const QString& newPath) const {
    if (folder.fd < 0) return {};
    // The same names Ref gives for a path in a bound folder.
    auto ref = [&](const QString& path) -> std::optional<FileRef> {
        const qsizetype slash = path.lastIndexOf(PathSeparator());
        if (slash < 0 || FolderKey(QStringView(path).left(slash == 0 ? 1 : slash)) != folder.key)
            return std::nullopt;
        const QByteArray name = QStringView(path).mid(slash + 1).toLocal8Bit();
        return FileRef{folder.fd, name, folder.prefix + name};
    };
    const std::optional<FileRef> source = ref(oldPath);
    const std::optional<FileRef> target = source ? ref(newPath) : std::nullopt;
    if (!target) return {};
    return {*source, *target, true};
}

RenameResult DiskFileMover::MoveChecked(const QString& oldPath, const QString& newPath) {
    return MoveFrom(oldPath, newPath, Ref(oldPath), nullptr);
}

RenameResult DiskFileMover::MovePrepared(const QString& oldPath, const QString& newPath,
                                         const PreparedMove& prepared) {
    return MoveFrom(oldPath, newPath, prepared.source, &prepared.target);
}

// `wantedTarget`, when given, is the encoding of newPath.
RenameResult DiskFileMover::MoveFrom(const QString& oldPath, const QString& newPath,
                                     const FileRef& source, const FileRef* wantedTarget) {
    auto stayInPlace = [&] {
        struct stat info {};
        if (const int code = calls_.LStat(source, &info)) return Failure(code, {}, oldPath);
        return Success(oldPath);
    };
    if (oldPath == newPath) return stayInPlace();

    // The wanted name goes straight to the disk; the folder's names are read
    // into memory at its first clash, and from then on spare the disk every
    // probe of a taken name. The wanted path is used where it lies (and
    // known to differ from the old one) until a clash gives a numbered name.
    QSet<QString> refused;
    QString numbered;
    const QString* candidate = &newPath;
    if (index_ && index_->Holds(newPath)) {
        numbered = index_->FirstFree(newPath, oldPath);
        candidate = &numbered;
    }
    for (int clashes = 0; clashes < kMaxClashes; ++clashes) {
        if (candidate->isEmpty()) break;
        // The file's own name is the first free one: it keeps it.
        if (candidate != &newPath && *candidate == oldPath) return stayInPlace();
        const bool wanted = candidate == &newPath || *candidate == newPath;
        if (!wanted) {
            if (RenameResult checked = CheckNumbered(*candidate); !checked) return checked;
        }
        // The planned encoding is used where it lies, not copied.
        std::optional<FileRef> encoded;
        if (!wanted || !wantedTarget) encoded = Ref(*candidate);
        const FileRef& target = encoded ? *encoded : *wantedTarget;
        int code = PlaceNoReplace(source, target);
        // A numbered name too may be the file's own entry in another case,
        // where the file system ignores case.
        if (code == EEXIST && IsCaseChange(oldPath, *candidate)) {
            QString strandedAt;
            code = ChangeCase(oldPath, source, target, &strandedAt);
            if (!strandedAt.isEmpty()) {
                RenameResult stranded = Failure(code,
                                                QStringLiteral("%1; the file is left as %2")
                                                    .arg(ErrorText(code), LastPart(strandedAt)),
                                                *candidate);
                stranded.finalPath = strandedAt;
                return stranded;
            }
        }
        if (code == 0) {
            Moved(oldPath, *candidate);
            return Success(*candidate);
        }
        if (code == EXDEV) return MoveAcross(oldPath, newPath, *candidate);
        if (code != EEXIST) return Failure(code, {}, *candidate);
        refused.insert(*candidate);
        QString next = NextCandidate(newPath, *candidate, oldPath);
        if (!index_) {
            next = UniqueFileName(newPath, [&](const QString& path) {
                return path != oldPath && (refused.contains(path) || FileExists(path));
            });
        }
        numbered = std::move(next);
        candidate = &numbered;
    }
    return Failure(EEXIST, QStringLiteral("no free numbered name is left"), newPath);
}

int DiskFileMover::PlaceNoReplace(const FileRef& from, const FileRef& to) {
    const int code = calls_.RenameNoReplace(from, to);
    if (!Unsupported(code)) return code;
    // A new hard link fails when the name is taken, just as the flag would.
    const int linked = calls_.Link(from, to);
    if (linked == 0) {
        const int unlinked = calls_.Unlink(from);
        if (unlinked == 0) return 0;
        calls_.Unlink(to);
        return unlinked;
    }
    if (linked != EPERM && linked != EMLINK && !Unsupported(linked)) return linked;
    return ReserveThenRename(from, to);
}

// Neither a no-replace rename nor a hard link (FAT and exFAT through FUSE):
// the exclusive create claims the name as atomically as those would, failing
// on a taken name (in any letter case, where case is ignored), and the plain
// rename then replaces nothing but that empty reservation. What stays open
// is the moment between the create and the rename: another program that
// removes the reservation and puts a file of its own there in that moment
// loses it. These file systems offer no call that closes it; a check before
// the rename, as the only other way, leaves the same moment open to any
// program that merely creates the name, without removing anything.
int DiskFileMover::ReserveThenRename(const FileRef& from, const FileRef& to) {
    int fd = -1;
    if (const int reserved = calls_.CreateExclusive(to, 0600, &fd)) return reserved;
    struct stat reservation {};
    const bool known = ::fstat(fd, &reservation) == 0;
    const int renamed = calls_.Rename(from, to);
    if (renamed != 0) {
        // Removed only while the name still holds our own empty file.
        struct stat now {};
        if (known && calls_.LStat(to, &now) == 0 && now.st_dev == reservation.st_dev &&
            now.st_ino == reservation.st_ino) {
            calls_.Unlink(to);
        }
    }
    calls_.Close(fd);
    return renamed;
}

int DiskFileMover::MoveExactly(const QString& oldPath, const QString& newPath) {
    return MoveExactly(Ref(oldPath), Ref(newPath));
}

int DiskFileMover::MoveExactly(const FileRef& source, const FileRef& target) {
    const int code = PlaceNoReplace(source, target);
    if (code != EEXIST) return code;
    // Only a taken name needs the paths as text: it may be the file itself
    // in another letter case.
    const QString oldPath = QFile::decodeName(source.path);
    const QString newPath = QFile::decodeName(target.path);
    if (!IsCaseChange(oldPath, newPath)) return code;
    QString strandedAt;
    return ChangeCase(oldPath, source, target, &strandedAt);
}

// The direct rename found the other-case name taken. Only the file system
// can tell whether that is the file itself (a file system that ignores case)
// or another entry (one that does not, or a second hard link of the file):
// park the file under a temporary name, which frees its name in the first
// case only, then ask for the wanted name without replacing. When that fails
// the file goes back to its name; 0, or the failure of the second step (EEXIST
// for another entry, which then takes a numbered name).
int DiskFileMover::ChangeCase(const QString& oldPath, const FileRef& source, const FileRef& target,
                              QString* strandedAt) {
    const QString folder = FolderPart(oldPath);
    QString parkedPath;
    FileRef parked;
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        parkedPath = JoinName(folder, QStringLiteral(".quillon-case-") + RandomTag());
        parked = Ref(parkedPath);
        code = PlaceNoReplace(source, parked);
    }
    if (code != 0) return code == EEXIST ? EIO : code;
    const int placed = PlaceNoReplace(parked, target);
    if (placed == 0) return 0;
    if (PlaceNoReplace(parked, source) != 0) *strandedAt = parkedPath;
    return placed;
}

QString DiskFileMover::NextCandidate(const QString& wanted, const QString& taken,
                                     const QString& vacating) {
    if (!index_) return {};
    index_->Add(taken);
    return index_->FirstFree(wanted, vacating);
}

void DiskFileMover::Moved(const QString& from, const QString& to) {
    if (!index_) return;
    index_->NoteRemoved(from);
    index_->NoteAdded(to);
}

void DiskFileMover::RemoveLeftovers(const QString& folder) {
    const QString key = FolderKey(folder).toString();
    if (cleaned_.contains(key)) return;
    cleaned_.insert(key);
    const Bound* bound = BoundFolder(key);
    const FolderHandle handle = bound ? bound->handle : FolderHandle::Open(key);
    FolderReader reader(handle);
    const QByteArray prefix = QFile::encodeName(JoinName(key, QString()));
    while (const struct dirent* entry = reader.Next()) {
        if (!IsCopyLeftover(entry->d_name)) continue;
        const FileRef leftover{handle.Fd(), QByteArray(entry->d_name),
                               prefix + QByteArray(entry->d_name)};
        struct stat info {};
        if (calls_.LStat(leftover, &info) == 0 && S_ISREG(info.st_mode) &&
            Before(info.st_mtim, runStart_)) {
            calls_.Unlink(leftover);
        }
    }
}

namespace {

// A complete copy waiting for its name: a file without a name (its
// descriptor), or, where the file system has none, a hidden temporary name.
struct StagedCopy {
    int fd = -1;
    FileRef temporary;
};

}  // namespace

RenameResult DiskFileMover::MoveAcross(const QString& oldPath, const QString& wanted,
                                       QString candidate) {
    const FileRef source = Ref(oldPath);
    struct stat info {};
    if (const int code = calls_.LStat(source, &info)) return Failure(code, {}, candidate);
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return Failure(ENOTSUP, QStringLiteral("only files can be moved to another file system"),
                       candidate);
    }
    QSet<QString> refused;
    auto next = [&](const QString& taken) {
        refused.insert(taken);
        const QString fromIndex = NextCandidate(wanted, taken, oldPath);
        if (index_) return fromIndex;
        return UniqueFileName(wanted, [&](const QString& path) {
            return refused.contains(path) || FileExists(path);
        });
    };

    const QString folder = FolderPart(candidate);
    StagedCopy staged;
    QByteArray linkTarget;
    if (S_ISLNK(info.st_mode)) {
        if (const int code = calls_.ReadLink(source, &linkTarget)) return Failure(code);
    } else if (const int code = CopyToFolder(source, info, folder, &staged.fd, &staged.temporary)) {
        return Failure(code, {}, candidate);
    }
    auto discard = [&] {
        if (staged.fd >= 0) calls_.Close(staged.fd);
        staged.fd = -1;
        if (!staged.temporary.name.isEmpty()) calls_.Unlink(staged.temporary);
    };

    int placed = EEXIST;
    for (int clashes = 0; clashes < kMaxClashes && !candidate.isEmpty(); ++clashes) {
        if (candidate != wanted) {
            if (RenameResult checked = CheckNumbered(candidate); !checked) {
                discard();
                return checked;
            }
        }
        const FileRef target = Ref(candidate);
        if (!linkTarget.isNull()) {
            placed = calls_.Symlink(linkTarget, target);
        } else if (staged.fd >= 0) {
            placed = calls_.LinkUnnamed(staged.fd, target);
        } else {
            placed = PlaceNoReplace(staged.temporary, target);
        }
        if (placed != EEXIST) break;
        candidate = next(candidate);
    }
    if (placed == 0 && staged.fd >= 0) {
        calls_.Close(staged.fd);
        staged.fd = -1;
    }
    if (placed != 0) {
        discard();
        return candidate.isEmpty()
                   ? Failure(EEXIST, QStringLiteral("no free numbered name is left"), wanted)
                   : Failure(placed, {}, candidate);
    }
    calls_.SyncFolder(FolderRef(folder));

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
    calls_.Unlink(Ref(candidate));
    return Failure(removed,
                   QStringLiteral("cannot remove the original: %1").arg(ErrorText(removed)),
                   candidate);
}

// Copies the source, with its attributes, into `folder` and syncs it. The
// copy is a file without a name (`*unnamed`), which a kill at any moment
// leaves no trace of; where the file system has none, a hidden file with a
// temporary name (`*temporary`), which runs after a kill remove.
int DiskFileMover::CopyToFolder(const FileRef& source, const struct stat& info,
                                const QString& folder, int* unnamed, FileRef* temporary) {
    int in = -1;
    if (const int code = calls_.OpenForReading(source, &in)) return code;
    int out = -1;
    int code = calls_.CreateUnnamed(FolderRef(folder), 0600, &out);
    const bool named = code != 0;
    FileRef name;
    if (named) {
        RemoveLeftovers(folder);
        code = EEXIST;
        for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
            name = Ref(JoinName(
                folder, QStringLiteral(".quillon-") + RandomTag() + QStringLiteral(".part")));
            code = calls_.CreateExclusive(name, 0600, &out);
        }
    }
    if (code != 0) {
        calls_.Close(in);
        return code;
    }
    code = calls_.CopyData(in, out);
    if (code == 0) code = calls_.CopyAttributes(out, info);
    if (code == 0) code = calls_.Sync(out);
    calls_.Close(in);
    if (!named) {
        if (code != 0) {
            calls_.Close(out);
            return code;
        }
        *unnamed = out;
        return 0;
    }
    const int closed = calls_.Close(out);
    if (code == 0) code = closed;
    if (code != 0) {
        calls_.Unlink(name);
        return code;
    }
    *temporary = name;
    return 0;
}

RenameResult SimulatedFileMover::MoveChecked(const QString& oldPath, const QString& newPath) {
    if (!index_.Taken(oldPath)) return Failure(ENOENT, {}, newPath);
    if (oldPath == newPath) return Success(oldPath);
    const bool folded = ignoresCase_ && ignoresCase_(FolderPart(newPath));
    const QString candidate =
        folded ? folded_.FirstFree(newPath, oldPath) : index_.FirstFree(newPath, oldPath);
    if (candidate.isEmpty())
        return Failure(EEXIST, QStringLiteral("no free numbered name is left"), newPath);
    if (candidate != newPath && candidate != oldPath) {
        if (RenameResult checked = CheckNumbered(candidate); !checked) return checked;
    }
    if (candidate != oldPath) {
        index_.Remove(oldPath);
        index_.Add(candidate);
        folded_.Moved(oldPath, candidate);
    }
    return Success(candidate);
}

RenameResult RenameFileWithResult(const QString& oldPath, const QString& newPath) {
    DiskFileMover mover;
    return mover.Move(oldPath, newPath);
}

bool RenameFile(const QString& oldPath, const QString& newPath) {
    return RenameFileWithResult(oldPath, newPath).ok;
}

}  // namespace quillon
