#include "rename/rename_files.h"

#include <QStringBuilder>

#include "platform/program_info.h"
#include "rename/counter.h"
#include "rename/name_composition.h"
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

FolderOutcome RenameFiles(const QStringList& names, const QString& folder,
                          const RenameOptions& options, qint32 increment, const QString& target,
                          RenameContext& context, const std::vector<quint64>* inodes) {
    if (inodes && inodes->size() != static_cast<std::size_t>(names.size())) inodes = nullptr;
    const QString source = AddBackslash(folder);
    const QString destination = target.isEmpty() ? source : AddBackslash(target);
    FolderCounter counter(options, increment, names.size());
    FolderOutcome result;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // A later name's characters are asked for while this file's rename
        // is in the kernel: a listing's names lie scattered in memory, and
        // each would otherwise be a cache miss when its turn comes.
        if (i + 8 < names.size()) __builtin_prefetch(names[i + 8].constData());
        const QString newName = ComposeNewName(name, options, counter.Next());
        FileOutcome file;
        if (inodes) file.listedInode = (*inodes)[static_cast<std::size_t>(i)];
        file.oldPath = source % name;
        file.newName = newName;
        file.wantedPath = destination % newName;
        // `destination` ends with a separator: the wanted path is the join.
        const RenameResult moved =
            context.mover.MoveIntoJoined(file.oldPath, newName, file.wantedPath);
        file.ok = moved.ok;
        file.finalPath = moved.finalPath;
        file.error = moved.error;
        if (!moved.ok)
            file.failedPath = moved.failedPath.isEmpty() ? file.wantedPath : moved.failedPath;
        if (context.onFile) context.onFile(file);
        if (context.keepFiles) result.files.append(file);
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
