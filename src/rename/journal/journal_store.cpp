/*
 * Names, lists, prunes and settles the journal files of one folder. New names join a UTC
 * millisecond stamp, the process id and a counter, so names sort oldest first. JournalFiles keeps
 * that order and drops files a running program holds locked; List reverses it to newest first and
 * keeps only journals ReadJournalSummary can read; LatestRestorable and Unfinished filter List.
 */
#include "rename/journal/journal_store.h"

#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

#include "platform/data_folder.h"
#include "rename/journal/journal_writer.h"

namespace quillon {
namespace {

const QString kSuffix = QStringLiteral(".qjournal");

}  // namespace

QString DefaultJournalFolder() {
    return WritableDataFolder() + QStringLiteral("/journal");
}

JournalStore::JournalStore(QString folder) : folder_(std::move(folder)) {}

QString JournalStore::NewJournalPath(qint64 timeMs) const {
    QDir().mkpath(folder_);
    const QString stamp = QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC)
                              .toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path;
    // The counter is added only after a clash: a second run in the same millisecond and process
    // gets "-1" before the suffix, a third "-2".
    for (int n = 0;; ++n) {
        path = QStringLiteral("%1/%2-%3%4%5")
                   .arg(folder_, stamp, QString::number(::getpid()),
                        n == 0 ? QString() : QStringLiteral("-%1").arg(n), kSuffix);
        if (!QFile::exists(path)) return path;
    }
}

QStringList JournalStore::JournalFiles() const {
    QStringList names =
        QDir(folder_).entryList({QLatin1Char('*') + kSuffix}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString& name : names) {
        const QString path = folder_ + QLatin1Char('/') + name;
        if (!IsJournalInUse(path)) paths.append(path);
    }
    return paths;
}

QList<JournalSummary> JournalStore::List() const {
    QList<JournalSummary> list;
    const QStringList files = JournalFiles();
    // Walked backwards so the list comes out newest first; journals that cannot be read are
    // dropped.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (std::optional<JournalSummary> summary = ReadJournalSummary(*it)) list.append(*summary);
    }
    return list;
}

std::optional<JournalSummary> JournalStore::LatestRestorable() const {
    for (const JournalSummary& summary : List()) {
        if (!summary.restored && summary.moves > 0) return summary;
    }
    return std::nullopt;
}

QList<JournalSummary> JournalStore::Unfinished() const {
    QList<JournalSummary> unfinished;
    for (const JournalSummary& summary : List()) {
        if (!summary.finished && !summary.restored && summary.moves > 0) unfinished.append(summary);
    }
    return unfinished;
}

void JournalStore::Prune(int keep) const {
    const QStringList files = JournalFiles();
    // Removes the first size minus keep files, the oldest: with 53 files and keep 50, indices 0 to
    // 2 go.
    for (qsizetype i = 0; i + keep < files.size(); ++i) QFile::remove(files.at(i));
}

bool JournalStore::Settle(const QString& path, QString* error) const {
    const std::optional<JournalContents> contents = ReadJournal(path, error);
    if (!contents) return false;
    if (contents->finished) return true;
    // The trailer counts the moves read so far and marks the run as ended after an interruption;
    // AppendJournalRecord refuses a journal that is still locked.
    const QByteArray trailer = journal::EncodeFinished(
        {static_cast<quint64>(contents->moves.size()), /*afterInterruption=*/true});
    return AppendJournalRecord(path, trailer, error);
}

}  // namespace quillon
