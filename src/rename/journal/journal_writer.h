#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "rename/journal/journal_format.h"

namespace quillon {

// Writes one run's journal as the run goes. The part of the file being
// written is mapped into memory and every record is copied straight into the
// mapping: a record is in the
// system's page cache the moment it is written, so a process killed at any
// point (kill -9) leaves every record written before, and a run pays no
// system call per file. A helper thread flushes the file to disk once a
// second, and sooner after every few megabytes, so a power cut loses at most
// the last second. The file is locked
// (flock) while the writer lives: a journal that can be locked belongs to no
// running program.
class JournalWriter {
  public:
    // Creates the file (never replacing one) and writes its header; nothing
    // and a reason when it cannot.
    static std::unique_ptr<JournalWriter> Create(const QString& path, const journal::Header& header,
                                                 QString* error);
    // Without Finish the journal stays as a run that did not end.
    ~JournalWriter();

    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // False once the file cannot grow (a full disk); later records are lost.
    bool Append(const journal::Move& move);
    // The same with the move's record as journal::EncodeMove made it.
    bool AppendEncoded(QByteArrayView record);
    // The trailer of a run that ended; the file is cut to its records,
    // flushed and closed.
    bool Finish();

    const QString& Path() const { return path_; }
    quint64 Moves() const { return moves_; }
    const QString& Error() const { return error_; }

  private:
    explicit JournalWriter(QString path) : path_(std::move(path)) {}
    bool Write(const char* data, qsizetype size);
    // Reserves the file on disk up to at least `end`, in growing steps.
    bool Reserve(qsizetype end);
    // The same from either thread: 0 or the errno value.
    int ReserveTo(qsizetype end);
    // Maps the window of the file that begins at `start`.
    bool MapWindowAt(qsizetype start);
    // Gives up the window being written: to the flushing thread to unmap
    // when it runs, or unmapped here.
    void Retire();
    void Unmap();
    void FlushLoop();
    // The flushing thread's share of the windows, called with the lock held:
    // the last one unmapped and the next one mapped ahead of the writer.
    void PrepareWindows(std::unique_lock<std::mutex>& lock);
    void Close();

    QString path_;
    int fd_ = -1;
    char* map_ = nullptr;  // the window being written, or null
    qsizetype windowStart_ = 0;
    qsizetype capacity_ = 0;  // reserved on disk; under mutex_
    std::atomic<qsizetype> used_{0};
    quint64 moves_ = 0;
    QString error_;
    QByteArray buffer_;

    std::thread flusher_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool kicked_ = false;     // much was written: flush now
    qsizetype kickedAt_ = 0;  // the writer's own: where it last asked for a flush
    // Under mutex_: the window the writer will want next, the one mapped
    // for it ahead (and where it starts), the one it gave up.
    qsizetype prepareAt_ = -1;
    char* prepared_ = nullptr;
    qsizetype preparedStart_ = -1;
    char* retired_ = nullptr;
};

// Adds one record to the end of a journal that no program is writing: the
// valid records stay, a torn or unused tail is cut off first, and the file is
// flushed. False with a reason when the journal is in use or cannot be
// written.
bool AppendJournalRecord(const QString& path, const QByteArray& record, QString* error);
// The same for a journal the caller holds open as `fd` (writable) and locked,
// whose valid records end at `validLength`.
bool AppendJournalRecordAt(int fd, qsizetype validLength, const QByteArray& record, QString* error);

// Whether a running program holds the journal open.
bool IsJournalInUse(const QString& path);

}  // namespace quillon
