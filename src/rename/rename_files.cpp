#include "rename/rename_files.h"

#include <QStringBuilder>
#include <optional>

#include "platform/program_info.h"
#include "rename/counter.h"
#include "rename/name_composition.h"
#include "rename/plan_ahead.h"
#include "textutil/path_functions.h"

namespace quillon {

QString BuildFailureQuestion(const FileOutcome& outcome, const FailureQuestionTexts& texts) {
    const QString from = GetLastPathPart(outcome.oldPath);
    // A numbered variant that failed is named as such; the composed name
    // as it was composed (it may hold what cannot be a file name).
    const QString to = outcome.failedPath.isEmpty() || outcome.failedPath == outcome.wantedPath
                           ? outcome.newName
                           : GetLastPathPart(outcome.failedPath);
    QString text = texts.renameFailed + QStringLiteral(" (") + from + QStringLiteral(" -> ") + to +
                   QStringLiteral(")");
    if (!outcome.error.isEmpty()) text += QStringLiteral("\n") + outcome.error;
    return text + QStringLiteral("\n\n") + texts.goOn;
}

namespace {

// One file as planned before its move: all that follows from the list and
// the rules alone.
struct PlannedFile {
    QString newName;
    QString oldPath;
    QString wantedPath;
    PreparedMove move;
    QByteArray prepared;
};

// Asks for the cache lines of a text made on another thread, from the block's
// header (its use count, which a copy changes) to its end.
template <typename Text>
void Prefetch(const Text& text) {
    if (text.isEmpty()) return;
    const char* begin = reinterpret_cast<const char*>(text.constData());
    const char* end = begin + text.size() * sizeof(*text.constData());
    for (const char* at = begin - 16; at < end; at += 64) __builtin_prefetch(at);
}

}  // namespace

FolderOutcome RenameFiles(const QStringList& names, const QString& folder,
                          const RenameOptions& options, qint32 increment, const QString& target,
                          RenameContext& context, const std::vector<quint64>* inodes) {
    if (inodes && inodes->size() != static_cast<std::size_t>(names.size())) inodes = nullptr;
    const QString source = AddBackslash(folder);
    const QString destination = target.isEmpty() ? source : AddBackslash(target);
    FolderCounter counter(options, increment, names.size());
    const FileMover& mover = context.mover;
    // Called for every file in order, on whichever thread plans.
    auto plan = [&](qsizetype i, PlannedFile& file) {
        const QString& name = names[i];
        // A later name's characters are asked for while this one is worked
        // on: a listing's names lie scattered in memory.
        if (i + 8 < names.size()) __builtin_prefetch(names[i + 8].constData());
        file.newName = ComposeNewName(name, options, counter.Next());
        file.oldPath = source % name;
        // `destination` ends with a separator: the wanted path is the join.
        file.wantedPath = destination % file.newName;
        file.move = mover.Prepare(file.oldPath, file.wantedPath);
        if (context.prepare) {
            context.prepare(file.oldPath, file.wantedPath,
                            inodes ? (*inodes)[static_cast<std::size_t>(i)] : 0, &file.prepared);
        }
    };
    std::optional<PlanAhead<PlannedFile>> ahead;
    if (names.size() >= context.planAheadFrom && names.size() > 1)
        ahead.emplace(names.size(), plan);

    FolderOutcome result;
    PlannedFile here;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (!ahead) plan(i, here);
        const PlannedFile& planned = ahead ? ahead->Take(i) : here;
        // What the planning thread made is asked for here and fetched from
        // its processor's cache while the move runs in the kernel: the
        // outcome's texts, their counts, and what onFile is given.
        Prefetch(planned.oldPath);
        Prefetch(planned.newName);
        Prefetch(planned.wantedPath);
        Prefetch(planned.prepared);
        FileOutcome file;
        if (inodes) file.listedInode = (*inodes)[static_cast<std::size_t>(i)];
        file.oldPath = planned.oldPath;
        file.newName = planned.newName;
        file.wantedPath = planned.wantedPath;
        file.prepared = planned.prepared;
        const RenameResult moved = context.mover.MoveIntoJoined(file.oldPath, file.newName,
                                                                file.wantedPath, &planned.move);
        file.ok = moved.ok;
        file.finalPath = moved.finalPath;
        file.error = moved.error;
        if (!moved.ok)
            file.failedPath = moved.failedPath.isEmpty() ? file.wantedPath : moved.failedPath;
        if (context.onFile) context.onFile(file);
        if (context.keepFiles) {
            file.prepared = {};
            result.files.append(file);
        }
        if (!file.ok) {
            ++result.failures;
            const Answer answer =
                context.host.Ask(ApplicationTitle(), BuildFailureQuestion(file, context.texts),
                                 Buttons::YesNo, Icon::Question);
            if (answer != Answer::Yes) {
                result.stopped = true;
                break;
            }
        }
        context.host.ProcessEvents();
        if (context.host.StopRequested()) {
            result.stopped = true;
            break;
        }
    }
    return result;
}

}  // namespace quillon
