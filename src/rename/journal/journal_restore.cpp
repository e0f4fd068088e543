#include "rename/journal/journal_restore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <optional>

#include "rename/moving/file_mover.h"
#include "rename/journal/journal_reader.h"
#include "rename/journal/journal_writer.h"
#include "rename/containers/plan_ahead.h"

namespace quillon {
namespace {

// A journal of at least this many moves is worked out ahead on a second
// thread; a shorter one costs less on one.
constexpr qsizetype kPlanAheadFrom = 512;

struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    quint64 size = 0;
    bool operator==(const FileId& other) const {
        return device == other.device && inode == other.inode;
    }
};

QByteArrayView FolderOf(const QByteArray& path) {
    return QByteArrayView(path.constData(), std::max<qsizetype>(path.lastIndexOf('/'), 0));
}

QByteArray NameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// The disk as the restore sees it. A preview changes nothing: it keeps the
// restore's own changes in memory, so a chain of renames (a -> b, b -> c)
// is judged as the real restore would judge it.
class RestoreDisk {
  public:
    RestoreDisk(FileSystemCalls& calls, bool apply) : calls_(calls), mover_(calls), apply_(apply) {}

    std::optional<FileId> Look(const QByteArray& path) { return Look(path, NameOf(path)); }
    std::optional<FileId> Look(const QByteArray& path, const QByteArray& name) {
        if (const auto known = overlay_.constFind(path); known != overlay_.constEnd())
            return *known;
        struct stat info {};
        if (calls_.LStat(RefOf(path, name), &info) != 0) return std::nullopt;
        return FileId{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino),
                      static_cast<quint64>(info.st_size)};
    }

    bool Readable(const QByteArray& path) {
        if (overlay_.contains(path)) return overlay_.value(path).has_value();
        int fd = -1;
        if (calls_.OpenForReading(RefOf(path), &fd) != 0) return false;
        calls_.Close(fd);
        return true;
    }

    // 0 or the errno value; EEXIST when the target is taken. On disk a name
    // that differs only in case goes through a temporary name, so even a
    // second hard link under the old name is never replaced; `caseAlias`
    // only tells the preview that the old name finds the file itself.
    int MoveBack(const QByteArray& from, const QByteArray& fromName, const QByteArray& to,
                 const QByteArray& toName, const FileId& id, bool caseAlias) {
        if (!apply_) {
            if (!caseAlias && Look(to)) return EEXIST;
            overlay_.insert(from, std::nullopt);
            overlay_.insert(to, id);
            return 0;
        }
        const QByteArrayView folder = FolderOf(from);
        if (folder != FolderOf(to)) {
            return mover_.MoveExactly(QFile::decodeName(from), QFile::decodeName(to));
        }
        const FileRef source = RefOf(from, fromName);
        if (source.folder != AT_FDCWD && folder != boundPath_) {
            // A change of letter case parks the file under a temporary name:
            // the mover names that relative to the open folder too.
            if (!bound_.isEmpty()) mover_.UnbindFolder(bound_);
            boundPath_ = folder.toByteArray();
            bound_ = QFile::decodeName(boundPath_);
            mover_.BindFolder(bound_, folder_);
        }
        // One folder: both names relative to its open handle, as encoded in
        // the journal.
        return mover_.MoveExactly(source, RefOf(to, toName));
    }

    int Remove(const QByteArray& path) {
        if (!apply_) {
            overlay_.insert(path, std::nullopt);
            return 0;
        }
        return calls_.Unlink(RefOf(path));
    }

  private:
    // A journal's moves come folder after folder: each file is named
    // relative to its open folder, which spares the kernel the walk along
    // the whole path for every look and every rename.
    FileRef RefOf(const QByteArray& path) { return RefOf(path, NameOf(path)); }
    // The same with the name after the path's last separator, made before.
    FileRef RefOf(const QByteArray& path, const QByteArray& name) {
        const QByteArrayView folder = FolderOf(path);
        if (folder.isEmpty()) return FileRef::AtPath(path);
        if (folder != folderPath_ || folderPath_.isNull()) {
            folderPath_ = folder.toByteArray();
            folder_ = FolderHandle::Open(QFile::decodeName(folderPath_));
        }
        if (!folder_.IsOpen()) return FileRef::AtPath(path);
        return {folder_.Fd(), name, path};
    }

    FolderHandle folder_;
    QByteArray folderPath_;
    QString bound_;
    QByteArray boundPath_;
    FileSystemCalls& calls_;
    DiskFileMover mover_;
    bool apply_;
    QHash<QByteArray, std::optional<FileId>> overlay_;
};

// One move as worked out from the journal alone, before its turn.
struct PlannedRestore {
    RestoreItem item;    // the names as text; the outcome is decided in turn
    QByteArray newName;  // the paths' last parts
    QByteArray oldName;
    bool sameFolder = false;
};

void PlanRestore(const journal::Move& move, PlannedRestore& planned) {
    planned.item = {};
    planned.item.from = QFile::decodeName(move.newPath);
    planned.item.to = QFile::decodeName(move.oldPath);
    planned.item.copy = move.copy;
    planned.newName = NameOf(move.newPath);
    planned.oldName = NameOf(move.oldPath);
    planned.sameFolder = FolderOf(move.newPath) == FolderOf(move.oldPath);
}

RestoreItem RestoreMove(const journal::Move& move, const PlannedRestore& planned,
                        RestoreDisk& disk) {
    RestoreItem item = planned.item;
    const FileId recorded{move.device, move.inode, 0};
    const std::optional<FileId> atNew = disk.Look(move.newPath, planned.newName);
    auto left = [&](RestoreOutcome outcome, int code = 0) {
        item.outcome = outcome;
        if (code != 0) item.detail = QString::fromLocal8Bit(std::strerror(code));
        return item;
    };

    if (move.copy) {
        const std::optional<FileId> original = disk.Look(move.oldPath);
        const bool originalSound =
            original && original->size == move.sourceSize && disk.Readable(move.oldPath);
        if (!atNew) {
            return left(originalSound ? RestoreOutcome::AlreadyBack : RestoreOutcome::Missing);
        }
        if (!(*atNew == recorded)) return left(RestoreOutcome::Replaced);
        // The medium may be gone: then the copy is the only one.
        if (!originalSound) return left(RestoreOutcome::OriginalChanged);
        if (const int code = disk.Remove(move.newPath)) return left(RestoreOutcome::Failed, code);
        return left(RestoreOutcome::CopyRemoved);
    }

    if (!atNew) {
        const std::optional<FileId> atOld = disk.Look(move.oldPath);
        return left(atOld && *atOld == recorded ? RestoreOutcome::AlreadyBack
                                                : RestoreOutcome::Missing);
    }
    if (!(*atNew == recorded)) return left(RestoreOutcome::Replaced);

    // A name that differs only in letter case finds the file itself on a
    // file system that ignores case; that is no clash.
    bool caseAlias = false;
    if (planned.sameFolder && planned.newName.compare(planned.oldName, Qt::CaseInsensitive) == 0) {
        const std::optional<FileId> atOld = disk.Look(move.oldPath, planned.oldName);
        caseAlias = atOld && *atOld == recorded;
    }
    const int code = disk.MoveBack(move.newPath, planned.newName, move.oldPath, planned.oldName,
                                   recorded, caseAlias);
    if (code == EEXIST) return left(RestoreOutcome::OldNameTaken);
    if (code != 0) return left(RestoreOutcome::Failed, code);
    return left(RestoreOutcome::Restored);
}

// Held for the length of an applied restore, so two restores of one journal
// never run at once and no writer is still adding to it.
class JournalLock {
  public:
    // `writable`: opened for writing, so the holder can mark the journal.
    JournalLock(const QString& path, bool writable)
        : fd_(::open(QFile::encodeName(path).constData(),
                     (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            busy_ = errno == EWOULDBLOCK;
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~JournalLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    JournalLock(const JournalLock&) = delete;
    JournalLock& operator=(const JournalLock&) = delete;
    bool Held() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    bool Busy() const { return busy_; }

  private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace

RestoreReport RestoreJournal(const QString& journalPath, const RestoreOptions& options) {
    RestoreReport report;
    JournalLock lock(journalPath, options.apply);
    if (lock.Busy()) {
        report.end = RestoreReport::End::InUse;
        report.error = QStringLiteral("the journal is in use by a running program");
        return report;
    }
    const std::optional<JournalContents> contents = ReadJournal(journalPath, &report.error);
    if (!contents) {
        report.end = RestoreReport::End::Unreadable;
        return report;
    }
    report.header = contents->header;
    report.moves = static_cast<int>(contents->moves.size());
    report.interrupted = !contents->finished || contents->finished->afterInterruption;
    if (contents->restored) {
        report.end = RestoreReport::End::AlreadyRestored;
        report.error = QStringLiteral("the names of this run were restored before");
        return report;
    }
    if (options.apply && !lock.Held()) {
        report.end = RestoreReport::End::Unreadable;
        report.error = QStringLiteral("the journal cannot be opened");
        return report;
    }

    RestoreDisk disk(options.calls != nullptr ? *options.calls : RealFileSystemCalls(),
                     options.apply);
    // Newest first. A long journal's names are worked out on a thread of
    // their own, a stretch ahead of the restore's looks and renames.
    const QList<journal::Move>& moves = contents->moves;
    const qsizetype count = moves.size();
    auto plan = [&moves, count](qsizetype i, PlannedRestore& planned) {
        PlanRestore(moves[count - 1 - i], planned);
    };
    std::optional<PlanAhead<PlannedRestore>> ahead;
    if (count >= kPlanAheadFrom) ahead.emplace(count, plan);
    PlannedRestore here;
    for (qsizetype i = 0; i < count; ++i) {
        if (options.stopRequested && options.stopRequested()) {
            report.end = RestoreReport::End::Stopped;
            return report;
        }
        if (!ahead) plan(i, here);
        const RestoreItem item =
            RestoreMove(moves[count - 1 - i], ahead ? ahead->Take(i) : here, disk);
        ++(item.ok() ? report.restored : report.leftAlone);
        if (options.onItem) options.onItem(item);
    }
    if (options.apply) {
        // Marked through the lock held all along: no other program has
        // written to the journal since it was read.
        const QByteArray mark = journal::EncodeRestored({QDateTime::currentMSecsSinceEpoch()});
        if (!AppendJournalRecordAt(lock.Fd(), contents->validLength, mark, &report.error)) {
            report.end = RestoreReport::End::Unreadable;
        }
    }
    return report;
}

QString RestoreOutcomeText(const RestoreItem& item) {
    switch (item.outcome) {
        case RestoreOutcome::Restored:
            return QStringLiteral("restored");
        case RestoreOutcome::CopyRemoved:
            return QStringLiteral("copy removed, the original is in place");
        case RestoreOutcome::AlreadyBack:
            return QStringLiteral("already back");
        case RestoreOutcome::Missing:
            return QStringLiteral("no longer there");
        case RestoreOutcome::Replaced:
            return QStringLiteral("another file is there now");
        case RestoreOutcome::OldNameTaken:
            return QStringLiteral("the old name is taken");
        case RestoreOutcome::OriginalChanged:
            return QStringLiteral("copy kept: its original is gone, unreadable or changed");
        case RestoreOutcome::Failed:
            return item.detail;
    }
    return {};
}

}  // namespace quillon
