#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/cli_run.h"
#include "rename/rename_files.h"

namespace quillon::cli {

// The run's lines and messages, written in the order given by a thread of
// its own, so that composing and writing them overlaps the renames. Handed
// over in batches; a batch comes back once written and is freed on the
// run's thread, where its texts were made (a block freed on another thread
// than the one that allocated it makes the two contend for the allocator).
class QueuedOutput {
  public:
    // `root`: the folder the file lines are relative to.
    QueuedOutput(const Output& direct, QString root);
    // Everything given is written before it returns.
    ~QueuedOutput();

    QueuedOutput(const QueuedOutput&) = delete;
    QueuedOutput& operator=(const QueuedOutput&) = delete;

    // Lines and messages through the queue, for the run's helpers.
    const Output& Queued() const { return queued_; }
    // The line of one file, composed on the writing thread.
    void File(const FileOutcome& file);

  private:
    struct Item {
        enum class Kind : char { Out, Err, File } kind;
        QString text;  // Out, Err; the old path of a File
        QString to;    // File: where it went, or the name that failed
        QString error;
        bool ok = false;
    };
    static constexpr std::size_t kBatch = 512;

    void Push(Item&& item);
    void Hand();
    void Write();

    Output direct_;
    QString root_;
    Output queued_;
    std::vector<Item> filling_;  // the run's thread only
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Item> handed_;   // to be written
    std::vector<Item> written_;  // back, to be freed
    bool closing_ = false;
    std::thread writer_;
};

// The line of one file: old path -> new path, or the failure; paths relative
// to `root`, control characters escaped.
QString FileLine(const QString& root, const QString& from, bool ok, const QString& to,
                 const QString& error);

}  // namespace quillon::cli
