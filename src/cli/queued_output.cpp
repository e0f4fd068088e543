#include "cli/queued_output.h"

#include <QStringBuilder>
#include <iterator>

#include "platform/prefetch.h"
#include "textutil/text_functions.h"

namespace quillon::cli {

QStringView RelativePath(const QString& root, QStringView path) {
    return path.startsWith(root) ? path.mid(root.size()) : path;
}

namespace {

// Names may hold line breaks and tabs; escaped, every file stays one line.
QString PathsLine(const QString& root, QStringView from, QStringView to, const QString& note) {
    return EscapeControlCharacters(RelativePath(root, from) % QLatin1String(" -> ") %
                                   RelativePath(root, to) % note);
}

}  // namespace

qsizetype QueuedOutput::Batch::Append(const QString& text) {
    const qsizetype at = static_cast<qsizetype>(texts.size());
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    texts.insert(texts.end(), units, units + text.size());
    return at;
}

void QueuedOutput::Batch::File(const FileOutcome& file) {
    if (file.ok) {
        Pair(file.oldPath, file.finalPath, QString());
    } else {
        Pair(file.oldPath, file.failedPath, QLatin1String(": failed: ") + file.error);
    }
}

void QueuedOutput::Batch::Pair(const QString& from, const QString& to, QString note) {
    Item item{Item::Kind::Pair, std::move(note)};
    item.from = Append(from);
    item.fromSize = from.size();
    Append(to);
    item.toSize = to.size();
    items.push_back(std::move(item));
    // The writer read this memory when it last wrote the batch out: each
    // line written here is first taken back from its processor. Asking now
    // for the room the next file's line will likely fill lets that happen
    // during the next rename, not in the run's thread's next locked
    // instruction, which waits for every store before it.
    const std::size_t room = std::min<std::size_t>(
        texts.capacity() - texts.size(), static_cast<std::size_t>(from.size() + to.size()));
    PrefetchRangeForWrite(texts.data() + texts.size(), room * sizeof(char16_t));
    if (items.size() < items.capacity())
        PrefetchRangeForWrite(items.data() + items.size(), sizeof(Item));
}

QueuedOutput::QueuedOutput(const Output& direct, QString root)
    : direct_(direct), root_(std::move(root)), writer_([this] { Write(); }) {
    queued_.out = [this](const QString& line) { Push({Item::Kind::Out, line}); };
    queued_.err = [this](const QString& message) { Push({Item::Kind::Err, message}); };
    filling_.items.reserve(kBatch);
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
    filling_.File(file);
    if (filling_.items.size() >= kBatch) Hand();
}

void QueuedOutput::Pair(const QString& from, const QString& to, QString note) {
    filling_.Pair(from, to, std::move(note));
    if (filling_.items.size() >= kBatch) Hand();
}

void QueuedOutput::Push(Item&& item) {
    filling_.items.push_back(std::move(item));
    if (filling_.items.size() >= kBatch) Hand();
}

void QueuedOutput::Hand() {
    {
        std::unique_lock lock(mutex_);
        // One batch in hand at a time: the writer has taken the last one,
        // and left an emptied one in its place, which is filled next.
        changed_.wait(lock, [this] { return handed_.Empty(); });
        std::swap(handed_, filling_);
    }
    changed_.notify_all();
    filling_.items.reserve(kBatch);
}

void QueuedOutput::Write() {
    Batch work;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !handed_.Empty() || closing_; });
            if (handed_.Empty()) return;
            std::swap(work, handed_);
        }
        changed_.notify_all();
        for (const Item& item : work.items) {
            switch (item.kind) {
                case Item::Kind::Out:
                    direct_.out(item.text);
                    break;
                case Item::Kind::Err:
                    direct_.err(item.text);
                    break;
                case Item::Kind::Pair: {
                    const QChar* texts = reinterpret_cast<const QChar*>(work.texts.data());
                    const QStringView from(texts + item.from, item.fromSize);
                    const QStringView to(texts + item.from + item.fromSize, item.toSize);
                    direct_.out(PathsLine(root_, from, to, item.text));
                    break;
                }
            }
        }
        // Emptied, its memory kept: it comes round again to be filled. A
        // file's texts lie in the buffer, so little is freed here (a
        // message, a failure's reason).
        work.Clear();
    }
}

}  // namespace quillon::cli
