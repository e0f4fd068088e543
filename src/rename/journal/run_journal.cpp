#include "rename/journal/run_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QStringEncoder>
#include <QStringList>

#include "rename/journal/journal_writer.h"
#include "textutil/path_functions.h"

#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace quillon {
namespace {

// Whether a folder's listing gives each file's own inode number (d_ino equal
// to st_ino). Local disk file systems do; overlay, FUSE and network file
// systems may give other numbers, and there every moved file is looked up.
bool ListingInodesHold(const char* folder) {
#ifdef __linux__
    struct statfs facts {};
    if (::statfs(folder, &facts) != 0) return false;
    switch (static_cast<unsigned long>(facts.f_type)) {
        case 0xEF53UL:      // ext2, ext3, ext4
        case 0x58465342UL:  // XFS
        case 0x9123683EUL:  // Btrfs
        case 0x01021994UL:  // tmpfs
        case 0xF2F52010UL:  // F2FS
            return true;
        default:
            return false;
    }
#else
    Q_UNUSED(folder);
    return false;
#endif
}

// A path's bytes as QFile::encodeName gives them (UTF-8), written into `out`
// over its previous contents: a run records two paths per file, and the
// record's arrays keep their memory from file to file.
void EncodePathInto(const QString& path, QByteArray* out) {
    QStringEncoder encoder(QStringEncoder::Utf8);
    out->resize(encoder.requiredSpace(path.size()));
    const char* end = encoder.appendToBuffer(out->data(), path);
    out->resize(end - out->constData());
}

// The part of a path before its last separator.
QByteArrayView FolderOfPath(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArrayView("/") : QByteArrayView(path.constData(), slash);
}

}  // namespace

QString RenameOptionsText(const RenameOptions& options, const QString& pattern) {
    static const char* what[] = {"prefix", "suffix", "whole"};
    static const char* prefixModes[] = {"replace", "before", "after", "delete"};
    static const char* suffixModes[] = {"replace", "before", "after"};
    QStringList words{QStringLiteral("--pattern"), pattern, QStringLiteral("--what"),
                      QLatin1String(what[static_cast<int>(options.what)])};
    if (options.what != WhatToChange::Suffix) {
        words << QStringLiteral("--prefix-mode")
              << QLatin1String(prefixModes[static_cast<int>(options.prefixMode)])
              << QStringLiteral("--new-prefix") << options.newPrefix;
    }
    if (options.what != WhatToChange::Prefix) {
        words << QStringLiteral("--suffix-mode")
              << QLatin1String(suffixModes[static_cast<int>(options.suffixMode)])
              << QStringLiteral("--new-suffix") << options.newSuffix;
    }
    if (!options.incrementText.isEmpty())
        words << QStringLiteral("--increment") << options.incrementText;
    if (options.noCounter) words << QStringLiteral("--no-counter");
    if (options.subfolders) words << QStringLiteral("--subfolders");
    for (QString& word : words) {
        if (word.isEmpty() || word.contains(QLatin1Char(' ')))
            word = QLatin1Char('"') + word + QLatin1Char('"');
    }
    return words.join(QLatin1Char(' '));
}

RunJournal::RunJournal(const JournalStore& store, journal::Header header, bool keep)
    : store_(store), keep_(keep) {
    if (header.timeMs == 0) header.timeMs = QDateTime::currentMSecsSinceEpoch();
    path_ = store_.NewJournalPath(header.timeMs);
    writer_ = JournalWriter::Create(path_, header, &error_);
    if (!writer_ && error_.isEmpty()) error_ = QStringLiteral("cannot write the journal");
}

RunJournal::~RunJournal() {
    if (targetFolderFd_ >= 0) ::close(targetFolderFd_);
}

int RunJournal::LookAt(const QByteArray& path, struct stat* info) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ::lstat(path.constData(), info);
    const QByteArray folder = path.left(slash + 1);
    if (folder != targetFolder_) {
        if (targetFolderFd_ >= 0) ::close(targetFolderFd_);
        targetFolderFd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        targetFolder_ = folder;
    }
    if (targetFolderFd_ < 0) return ::lstat(path.constData(), info);
    return ::fstatat(targetFolderFd_, path.constData() + slash + 1, info, AT_SYMLINK_NOFOLLOW);
}

bool RunJournal::Ok() const {
    return writer_ != nullptr && writer_->Error().isEmpty();
}

quint64 RunJournal::Moves() const {
    return writer_ ? writer_->Moves() : 0;
}

const RunJournal::FolderFacts& RunJournal::FolderOf(const QByteArray& path) {
    const QByteArrayView folder = FolderOfPath(path);
    if (folder != lastFolder_ || lastFolder_.isNull()) {
        lastFolder_ = folder.toByteArray();
        struct stat info {};
        lastFolderFacts_.device = ::lstat(lastFolder_.constData(), &info) == 0 ? info.st_dev : 0;
        lastFolderFacts_.listingInodesHold =
            lastFolderFacts_.device != 0 && ListingInodesHold(lastFolder_.constData());
    }
    return lastFolderFacts_;
}

void RunJournal::Record(const QString& oldPath, const QString& finalPath, quint64 listedInode) {
    if (!writer_ || finalPath.isEmpty() || oldPath == finalPath) return;
    EncodePathInto(oldPath, &move_.oldPath);
    EncodePathInto(finalPath, &move_.newPath);
    move_.copy = false;
    move_.sourceSize = 0;
    if (listedInode != 0 && FolderOfPath(move_.oldPath) == FolderOfPath(move_.newPath)) {
        const FolderFacts& folder = FolderOf(move_.oldPath);
        if (folder.listingInodesHold) {
            move_.device = folder.device;
            move_.inode = listedInode;
            if (!writer_->Append(move_)) error_ = writer_->Error();
            return;
        }
    }
    struct stat info {};
    if (LookAt(move_.newPath, &info) == 0) {
        move_.device = info.st_dev;
        move_.inode = info.st_ino;
        // Only a move to another file system can leave its original behind
        // (a read-only medium): the renamed file is then a copy.
        struct stat source {};
        if (info.st_dev != FolderOf(move_.oldPath).device &&
            ::lstat(move_.oldPath.constData(), &source) == 0) {
            move_.copy = true;
            move_.sourceSize = static_cast<quint64>(source.st_size);
        }
    } else {
        // Gone already: the restore will find nothing to take back.
        move_.device = 0;
        move_.inode = 0;
    }
    if (!writer_->Append(move_)) error_ = writer_->Error();
}

RunJournal::RecordMaker RunJournal::MakerFor(const QString& folder) const {
    return writer_ ? MakerOf(folder) : RecordMaker();
}

RunJournal::RecordMaker RunJournal::MakerOf(const QString& folder) {
    QByteArray path;
    EncodePathInto(AddBackslash(folder), &path);
    const QByteArray folderPath = FolderOfPath(path).toByteArray();
    struct stat info {};
    if (::lstat(folderPath.constData(), &info) != 0 || !ListingInodesHold(folderPath.constData()))
        return {};
    // The same record Record would write for a move to the wanted name.
    return [device = info.st_dev, move = journal::Move{}](
               const QString& oldPath, const QString& newPath, quint64 listedInode,
               QByteArray* record) mutable {
        record->resize(0);
        if (listedInode == 0 || oldPath == newPath) return;
        EncodePathInto(oldPath, &move.oldPath);
        EncodePathInto(newPath, &move.newPath);
        if (FolderOfPath(move.oldPath) != FolderOfPath(move.newPath)) return;
        move.device = device;
        move.inode = listedInode;
        journal::EncodeMove(move, record);
    };
}

void RunJournal::RecordMade(QByteArrayView record) {
    if (writer_ && !writer_->AppendEncoded(record)) error_ = writer_->Error();
}

bool RunJournal::Finish() {
    if (!writer_) return false;
    const bool written = writer_->Finish();
    const quint64 moves = writer_->Moves();
    if (!written && error_.isEmpty()) error_ = writer_->Error();
    writer_.reset();
    // A journal that could not record every move still holds the moves it
    // did record: it stays, whatever the backup box says, so they can be
    // taken back.
    if (moves == 0 || (!keep_ && error_.isEmpty())) {
        QFile::remove(path_);
        return false;
    }
    store_.Prune();
    return true;
}

}  // namespace quillon
