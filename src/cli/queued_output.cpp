#include "cli/queued_output.h"

#include <QStringBuilder>
#include <iterator>

#include "textutil/text_functions.h"

namespace quillon::cli {
namespace {

QStringView Relative(const QString& root, const QString& path) {
    const QStringView view(path);
    return path.startsWith(root) ? view.mid(root.size()) : view;
}

}  // namespace

// Names may hold line breaks and tabs; escaped, every file stays one line.
QString FileLine(const QString& root, const QString& from, bool ok, const QString& to,
                 const QString& error) {
    const QStringView old = Relative(root, from);
    if (ok) return EscapeControlCharacters(old % QLatin1String(" -> ") % Relative(root, to));
    return EscapeControlCharacters(old % QLatin1String(" -> ") % Relative(root, to) %
                                   QLatin1String(": failed: ") % error);
}

QueuedOutput::QueuedOutput(const Output& direct, QString root)
    : direct_(direct), root_(std::move(root)), writer_([this] { Write(); }) {
    queued_.out = [this](const QString& line) { Push({Item::Kind::Out, line, {}, {}, false}); };
    queued_.err = [this](const QString& message) {
        Push({Item::Kind::Err, message, {}, {}, false});
    };
    filling_.reserve(kBatch);
}

QueuedOutput::~QueuedOutput() {
    Hand();
    {
        std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void QueuedOutput::File(const FileOutcome& file) {
    Push({Item::Kind::File, file.oldPath, file.ok ? file.finalPath : file.failedPath, file.error,
          file.ok});
}

void QueuedOutput::Push(Item&& item) {
    filling_.push_back(std::move(item));
    if (filling_.size() >= kBatch) Hand();
}

void QueuedOutput::Hand() {
    std::vector<Item> freed;
    {
        std::unique_lock lock(mutex_);
        // One batch in hand at a time: the writer has taken the last one.
        changed_.wait(lock, [this] { return handed_.empty(); });
        handed_.swap(filling_);
        freed.swap(written_);
    }
    changed_.notify_all();
    freed.clear();
    filling_ = std::move(freed);
    filling_.reserve(kBatch);
}

void QueuedOutput::Write() {
    std::vector<Item> work;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !handed_.empty() || closing_; });
            if (handed_.empty()) return;
            work.swap(handed_);
        }
        changed_.notify_all();
        for (const Item& item : work) {
            switch (item.kind) {
                case Item::Kind::Out:
                    direct_.out(item.text);
                    break;
                case Item::Kind::Err:
                    direct_.err(item.text);
                    break;
                case Item::Kind::File:
                    direct_.out(FileLine(root_, item.text, item.ok, item.to, item.error));
                    break;
            }
        }
        // The texts go back whole, to be freed where they were made.
        std::lock_guard lock(mutex_);
        written_.insert(written_.end(), std::make_move_iterator(work.begin()),
                        std::make_move_iterator(work.end()));
        work.clear();
    }
}

}  // namespace quillon::cli
