#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/cli_run.h"
#include "rename/engine/rename_files.h"

namespace quillon::cli {

// The run's lines and messages, written in the order given by a thread of
// its own, so that composing and writing them overlaps the renames. Handed
// over in batches, which the writer empties and which come round again to be
// filled, their memory kept. A file's paths are copied into its batch's own
// buffer rather than shared: a text made on the planning thread would be
// counted up and down from three threads and freed on whichever let go of it
// last (a block freed on another thread than the one that allocated it makes
// the two contend for the allocator), and a batch needs no allocation per
// file.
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
    // The line "from -> to" and then `note`, composed on the writing thread.
    void Pair(const QString& from, const QString& to, QString note);

  private:
    struct Item {
        enum class Kind : char { Out, Err, Pair } kind;
        QString text;  // Out, Err; what follows a Pair's paths
        // Pair: its two paths, as stretches of the batch's buffer.
        qsizetype from = 0;
        qsizetype fromSize = 0;
        qsizetype toSize = 0;
    };
    struct Batch {
        std::vector<Item> items;
        std::vector<char16_t> texts;

        void Clear() {
            items.clear();
            texts.clear();
        }
        bool Empty() const { return items.empty(); }
        qsizetype Append(const QString& text);
        // A file's line is a pair: old path, and where it went or the
        // name that failed with why.
        void File(const FileOutcome& file);
        void Pair(const QString& from, const QString& to, QString note);
    };
    static constexpr std::size_t kBatch = 2048;

    void Push(Item&& item);
    void Hand();
    void Write();

    Output direct_;
    QString root_;
    Output queued_;
    Batch filling_;  // the run's thread only
    std::mutex mutex_;
    std::condition_variable changed_;
    Batch handed_;  // to be written; empty when the writer has taken it
    bool closing_ = false;
    std::thread writer_;
};

// `path` relative to `root` (which ends with a separator) when it lies below
// it; as it is otherwise.
QStringView RelativePath(const QString& root, QStringView path);

}  // namespace quillon::cli
