// The numbered-name index against a simple model: a set of the paths on
// "disk" and the numbering rule written out plainly (the first of name,
// name(1), name(2) ... before the last dot of the file name that is free).
// The index and UniqueFileName must find the same free names as the model,
// whatever mix of the run's own renames and outside changes came before, and
// a simulated move must end where a move on disk would: on the model's free
// name, or failing when that name cannot be a file name (too long).
//
// Input: a sequence of operations, three bytes each (what and in which
// folder, a name, a second name), then optionally 0x1F and a name of one's
// own, which joins the names the operations pick from.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "fuzz_support.h"
#include "rename/moving/file_mover.h"
#include "rename/moving/name_index.h"
#include "textutil/path_functions.h"

namespace {

using quillon::fuzz::Check;

// Numbered names and their neighbours, names whose numbered variants no
// longer fit in 255 bytes, and names that only look numbered.
QStringList NamePool(const QString& ownName) {
    QStringList names = {
        QStringLiteral("a"),
        QStringLiteral("a.txt"),
        QStringLiteral("a(1).txt"),
        QStringLiteral("a(2).txt"),
        QStringLiteral("a(3).txt"),
        QStringLiteral("a(01).txt"),
        QStringLiteral("a(0).txt"),
        QStringLiteral("a(1)"),
        QStringLiteral("a(2)"),
        QStringLiteral(".txt"),
        QStringLiteral("(1).txt"),
        QStringLiteral("a.b.txt"),
        QStringLiteral("a(1).b.txt"),
        QStringLiteral("a.b(1).txt"),
        QStringLiteral("A.txt"),
        QStringLiteral("a(1)(1).txt"),
        QStringLiteral("a."),
        QStringLiteral("a(1)."),
        QStringLiteral("a(-1).txt"),
        QStringLiteral("a(2147483647).txt"),
        QStringLiteral("a(2147483648).txt"),
    };
    for (const int length : {248, 249, 250, 251}) {
        const QString head(length, QLatin1Char('x'));
        names << head + QStringLiteral(".txt") << head + QStringLiteral("(1).txt")
              << head + QStringLiteral("(2).txt");
    }
    names << QString(253, QChar(u'\u00e9')).left(126) + QStringLiteral(".txt");  // 2 bytes each
    if (!ownName.isEmpty() && !ownName.contains(QLatin1Char('/'))) names << ownName;
    return names;
}

// "/f" is read by the index's lister, "/u" cannot be read (the index falls
// back to asking about single names), "/" is the root.
const QString kFolders[] = {QStringLiteral("/f"), QStringLiteral("/u"), QStringLiteral("/")};

QString PathIn(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString LastPart(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FolderOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

struct Model {
    QSet<QString> disk;

    bool Taken(const QString& path) const { return disk.contains(path); }

    QString FirstFree(const QString& wanted, const QString& vacating) const {
        const qsizetype nameStart = wanted.lastIndexOf(QLatin1Char('/')) + 1;
        const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
        const QString head = dot >= nameStart ? wanted.left(dot) : wanted;
        const QString tail = dot >= nameStart ? wanted.mid(dot) : QString();
        QString candidate = wanted;
        for (int n = 1; candidate != vacating && disk.contains(candidate); ++n) {
            candidate = head + QLatin1Char('(') + QString::number(n) + QLatin1Char(')') + tail;
        }
        return candidate;
    }

    // Where a move on disk ends: nullopt when it fails.
    std::optional<QString> Move(const QString& from, const QString& to) const {
        if (!quillon::CheckNewName(LastPart(to)).isEmpty()) return std::nullopt;
        if (!disk.contains(from)) return std::nullopt;
        if (from == to) return from;
        const QString free = FirstFree(to, from);
        if (free == from) return from;
        if (!quillon::fuzz::IsSoundFileName(LastPart(free))) return std::nullopt;
        return free;
    }

    QSet<QString> NamesIn(const QString& folder) const {
        QSet<QString> names;
        for (const QString& path : disk) {
            if (FolderOf(path) == folder) names.insert(LastPart(path));
        }
        return names;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillon;
    const auto fields = fuzz::SplitFields(data, size, 2);
    const QByteArrayView ops = fields[0];
    const QStringList pool = NamePool(fuzz::TextField(fields[1]));

    Model model;
    NameIndex index(
        [&model](const QString& folder) -> std::optional<QStringList> {
            if (folder == QLatin1String("/u")) return std::nullopt;
            return model.NamesIn(folder).values();
        },
        [&model](const QString& path) { return model.Taken(path); });
    SimulatedFileMover mover(index);

    for (qsizetype at = 0; at + 3 <= ops.size(); at += 3) {
        const unsigned op = uint8_t(ops[at]);
        const QString& folder = kFolders[(op >> 4) % 3];
        const QString path = PathIn(folder, pool[uint8_t(ops[at + 1]) % pool.size()]);
        const unsigned second = uint8_t(ops[at + 2]);
        const QString other = PathIn(kFolders[(second >> 6) % 3], pool[second % pool.size()]);
        switch (op % 8) {
            case 0:  // the run placed a file
                model.disk.insert(path);
                index.Add(path);
                break;
            case 1:  // the run moved a file away
                model.disk.remove(path);
                index.Remove(path);
                break;
            case 2:  // a file appeared behind the run's back, and was seen
                model.disk.insert(path);
                index.NoteAdded(path);
                break;
            case 3:
                model.disk.remove(path);
                index.NoteRemoved(path);
                break;
            case 4:
                Check(index.Taken(path) == model.Taken(path), "Taken differs from the disk", path);
                break;
            case 5: {
                const QString vacating = (second & 0x20) ? other : QString();
                const QString wanted = model.FirstFree(path, vacating);
                // A free name that cannot be a file name (too long) may be
                // answered with none.
                const bool mayBeNone = !fuzz::IsSoundFileName(LastPart(wanted));
                const QString found = index.FirstFree(path, vacating);
                Check(found == wanted || (mayBeNone && found.isEmpty()),
                      "NameIndex::FirstFree differs from the model",
                      path + QStringLiteral(" vacating ") + vacating + QStringLiteral(" gave ") +
                          found + QStringLiteral(", model ") + wanted);
                const QString unique = UniqueFileName(path, [&](const QString& candidate) {
                    return candidate != vacating && model.Taken(candidate);
                });
                Check(unique == wanted || (mayBeNone && unique.isEmpty()),
                      "UniqueFileName differs from the model",
                      path + QStringLiteral(" gave ") + unique);
                break;
            }
            case 6: {
                const std::optional<QString> expected = model.Move(other, path);
                const RenameResult result = mover.Move(other, path);
                const QString detail = other + QStringLiteral(" -> ") + path +
                                       QStringLiteral(" gave ") +
                                       (result.ok ? result.finalPath : result.error) +
                                       QStringLiteral(", disk ") + expected.value_or("failure");
                Check(result.ok == expected.has_value(),
                      result.ok ? "a simulated move succeeds where the disk fails"
                                : "a simulated move fails where the disk succeeds",
                      detail);
                if (!expected) break;
                Check(result.finalPath == *expected, "a simulated move ends elsewhere", detail);
                model.disk.remove(other);
                model.disk.insert(*expected);
                break;
            }
            case 7: {
                if (folder == QLatin1String("/u")) break;  // never listed, nothing to compare
                const QStringList held = index.NamesIn(folder);
                Check(QSet<QString>(held.begin(), held.end()) == model.NamesIn(folder),
                      "the names held for a folder differ from the disk", folder);
                break;
            }
        }
    }
    return 0;
}
