/*
 * Records each completed move of a rename run in a journal file so the run can be taken back, and
 * writes the run's options as a command-line-like text. RunJournal opens a writer at a fresh path
 * from the store when it is built. Record appends one move per renamed file with the file's device
 * and inode and whether the original was left behind as a copy. Finish closes the writer and then
 * either deletes the journal or keeps it and prunes the store. Record caches an open descriptor of
 * the last target folder and the device of the last source folder.
 */
#include "rename/run_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QStringList>

#include "rename/journal_writer.h"

namespace quillon {

QString RenameOptionsText(const RenameOptions& options, const QString& pattern) {
    // These arrays are indexed by the enum values, whose numbering matches their order.
    static const char* what[] = {"prefix", "suffix", "whole"};
    static const char* prefixModes[] = {"replace", "before", "after", "delete"};
    static const char* suffixModes[] = {"replace", "before", "after"};
    QStringList words{QStringLiteral("--pattern"), pattern, QStringLiteral("--what"),
                      QLatin1String(what[static_cast<int>(options.what)])};
    // Prefix options are written only when the prefix can change, and suffix options only when the
    // suffix can.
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
        // Worked: a new prefix "my doc" is written in double quotes, and an empty new suffix is
        // written as a pair of quotes, so each keeps its place as one word.
        if (word.isEmpty() || word.contains(QLatin1Char(' ')))
            word = QLatin1Char('"') + word + QLatin1Char('"');
    }
    return words.join(QLatin1Char(' '));
}

RunJournal::RunJournal(const JournalStore& store, journal::Header header, bool keep)
    : store_(store), keep_(keep) {
    // A zero time stands for now, and the journal path is derived from that time.
    if (header.timeMs == 0) header.timeMs = QDateTime::currentMSecsSinceEpoch();
    path_ = store_.NewJournalPath(header.timeMs);
    writer_ = JournalWriter::Create(path_, header, &error_);
    // A writer that fails without giving an error text still leaves error_ set.
    if (!writer_ && error_.isEmpty()) error_ = QStringLiteral("cannot write the journal");
}

RunJournal::~RunJournal() {
    if (targetFolderFd_ >= 0) ::close(targetFolderFd_);
}

int RunJournal::LookAt(const QByteArray& path, struct stat* info) {
    // A path without a slash is looked up from the working directory.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ::lstat(path.constData(), info);
    const QByteArray folder = path.left(slash + 1);
    // The folder is reopened only when it changes, so a run inside one folder opens it once. After
    // that, fstatat looks up only the bare name.
    if (folder != targetFolder_) {
        if (targetFolderFd_ >= 0) ::close(targetFolderFd_);
        targetFolderFd_ = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        targetFolder_ = folder;
    }
    // If the folder could not be opened, the full path is looked up instead.
    if (targetFolderFd_ < 0) return ::lstat(path.constData(), info);
    return ::fstatat(targetFolderFd_, path.constData() + slash + 1, info, AT_SYMLINK_NOFOLLOW);
}

bool RunJournal::Ok() const {
    return writer_ != nullptr && writer_->Error().isEmpty();
}

quint64 RunJournal::Moves() const {
    return writer_ ? writer_->Moves() : 0;
}

dev_t RunJournal::FolderDevice(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    // The folder is the path up to its last slash. A file directly under the root, or a path with
    // no slash, gets "/".
    const QByteArray folder = slash <= 0 ? QByteArray("/") : path.left(slash);
    if (folder != lastFolder_) {
        struct stat info {};
        // A folder that cannot be examined yields device 0, which is cached like any other result.
        lastFolderDevice_ = ::lstat(folder.constData(), &info) == 0 ? info.st_dev : 0;
        lastFolder_ = folder;
    }
    return lastFolderDevice_;
}

void RunJournal::Record(const QString& oldPath, const QString& finalPath) {
    // Failed or unchanged moves are not recorded.
    if (!writer_ || finalPath.isEmpty() || oldPath == finalPath) return;
    move_.oldPath = QFile::encodeName(oldPath);
    move_.newPath = QFile::encodeName(finalPath);
    move_.copy = false;
    move_.sourceSize = 0;
    struct stat info {};
    if (LookAt(move_.newPath, &info) == 0) {
        move_.device = info.st_dev;
        move_.inode = info.st_ino;
        // Only a move to another file system can leave its original behind
        // (a read-only medium): the renamed file is then a copy.
        struct stat source {};
        // Worked: the source folder is on device 2049 and the renamed file is on 2050. If the
        // source file still exists, the move is marked as a copy with the source's size.
        if (info.st_dev != FolderDevice(move_.oldPath) &&
            ::lstat(move_.oldPath.constData(), &source) == 0) {
            move_.copy = true;
            move_.sourceSize = static_cast<quint64>(source.st_size);
        }
    } else {
        // Gone already: the restore will find nothing to take back.
        move_.device = 0;
        move_.inode = 0;
    }
    // A failed append keeps the writer's error, and later calls still try to append.
    if (!writer_->Append(move_)) error_ = writer_->Error();
}

bool RunJournal::Finish() {
    if (!writer_) return false;
    // The move count is read before the writer is reset and freed.
    const bool written = writer_->Finish();
    const quint64 moves = writer_->Moves();
    if (!written && error_.isEmpty()) error_ = writer_->Error();
    writer_.reset();
    // A journal that could not record every move still holds the moves it
    // did record: it stays, whatever the backup box says, so they can be
    // taken back.
    if (moves == 0 || (!keep_ && error_.isEmpty())) {
        // A journal with no moves, or a clean run with the backup box off, is deleted, and the
        // call returns false.
        QFile::remove(path_);
        return false;
    }
    // Pruning runs only when a journal is kept.
    store_.Prune();
    return true;
}

}  // namespace quillon
