#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "rename/moving/name_index.h"

namespace quillon {

// Whether the file system finds the names of `folder` in any letter case
// (FAT, exFAT, a case-folding folder), asked of the file system itself: a
// listed name with the case of its letters swapped is looked up, which finds
// the entry only where case is ignored. A folder without such a name is
// judged by its file system's type. Reads only, creates nothing.
bool FolderIgnoresCase(const QString& folder, const QStringList& names);
// The same from a few of the folder's names; `listed` answers whether a name
// is listed in the folder exactly, so a large folder is not copied to ask.
bool FolderIgnoresCase(const QString& folder, const QStringList& sample,
                       const std::function<bool(const QString& name)>& listed);

// The names of folders whose file system ignores letter case, as that file
// system compares them: two names that differ only in case are one. It
// follows a NameIndex (each folder is read from it when first asked about)
// and the moves it is told of, so a simulated run gets the clashes and
// numbered names such a folder gives, and a case change of a file is no
// clash with itself.
class CaseFoldedNames {
  public:
    explicit CaseFoldedNames(NameIndex& index) : index_(index) {}

    // The first free variant of `wanted` ("name(1).ext", ... as
    // UniqueFileName numbers them), `vacating` counting as free. Empty when
    // every 32-bit number is taken.
    QString FirstFree(const QString& wanted, const QString& vacating);

    // A move the simulation made; folders not read yet see it in the index.
    void Moved(const QString& from, const QString& to);

  private:
    struct Folder {
        QHash<QString, int> names;        // folded name -> how many entries fold to it
        QHash<QString, qint64> takenRun;  // folded wanted name -> variants known taken
    };
    Folder& FolderOf(const QString& folderKey);
    Folder* Held(const QString& folderKey);

    NameIndex& index_;
    std::vector<std::unique_ptr<Folder>> storage_;
    QHash<QString, Folder*> folders_;
};

}  // namespace quillon
