#include "rename/moving/folder_simulation.h"

#include "rename/moving/file_system_calls.h"

namespace quillon {
namespace {

QString WithoutTrailingSeparators(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    return folder;
}

// A few names tell whether a folder ignores case; the first with a letter
// usually decides.
constexpr qsizetype kCaseSample = 64;

}  // namespace

// Read-only: an unreadable folder simulates as empty rather than probing.
// Whether a folder ignores letter case is asked of its file system once.
FolderSimulation::FolderSimulation()
    : index_(NameIndex::Reading(ReadFolderEntries, [](const QString&) { return false; })),
      mover_(index_, [this, known = QHash<QString, bool>()](const QString& folder) mutable {
          const QString key = WithoutTrailingSeparators(folder);
          auto found = known.constFind(key);
          if (found == known.constEnd())
              found = known.insert(
                  key, FolderIgnoresCase(key, index_.NamesIn(key, kCaseSample),
                                         [this, &key](const QString& name) {
                                             return index_.Taken(key + QLatin1Char('/') + name);
                                         }));
          return found.value();
      }) {}

FolderSimulation::FolderSimulation(QHash<QString, QStringList> folders,
                                   QSet<QString> caseIgnoringFolders)
    : index_(
          [held = std::move(folders)](const QString& folder) -> std::optional<QStringList> {
              return held.value(WithoutTrailingSeparators(folder));
          },
          [](const QString&) { return false; }),
      mover_(index_, [ignoring = std::move(caseIgnoringFolders)](const QString& folder) {
          return ignoring.contains(WithoutTrailingSeparators(folder));
      }) {}

}  // namespace quillon
