#include "rename/moving/case_folded_names.h"

#include <gtest/gtest.h>

#include "rename/moving/folder_simulation.h"
#include "temp_tree.h"

namespace quillon {
namespace {

const QString kFolder = QStringLiteral("/card/DCIM");

QString At(const QString& name) {
    return kFolder + QLatin1Char('/') + name;
}

struct SimulatedCase {
    const char* name;
    QStringList files;
    QString from;
    QString to;
    QString ignoringCase;  // the final name where case is ignored
    QString keepingCase;   // ... and where it counts
};

// A dry run must give what the disk gives: where case is ignored another
// file's name in another case is taken, and the file's own entry is not.
TEST(CaseFoldedSimulation, PredictsTheClashesOfItsFileSystem) {
    const SimulatedCase cases[] = {
        {"case change of the file itself",
         {"IMG_0001.JPG"},
         "IMG_0001.JPG",
         "img_0001.jpg",
         "img_0001.jpg",
         "img_0001.jpg"},
        {"another file in another case", {"x.txt", "a.txt"}, "x.txt", "A.TXT", "A(1).TXT", "A.TXT"},
        {"numbered names in another case",
         {"x.txt", "a.txt", "A(1).TXT"},
         "x.txt",
         "A.TXT",
         "A(2).TXT",
         "A.TXT"},
        {"the file's own entry as the first free numbered name",
         {"B.TXT", "B(1).TXT"},
         "B(1).TXT",
         "b.txt",
         "b(1).txt",
         "b.txt"},
    };
    for (const SimulatedCase& row : cases) {
        SCOPED_TRACE(row.name);
        FolderSimulation ignoring({{kFolder, row.files}}, {kFolder});
        FolderSimulation keeping({{kFolder, row.files}});
        EXPECT_EQ(ignoring.Mover().Move(At(row.from), At(row.to)).finalPath, At(row.ignoringCase));
        EXPECT_EQ(keeping.Mover().Move(At(row.from), At(row.to)).finalPath, At(row.keepingCase));
    }
}

// Many files given one name, one of them renamed away again: the freed name
// is found again, in whatever case it is asked for.
TEST(CaseFoldedSimulation, FreedNamesAreFreeAgainInAnyCase) {
    FolderSimulation simulation({{kFolder, {"p.jpg", "q.jpg", "r.jpg", "s.jpg", "t.jpg"}}},
                                {kFolder});
    FileMover& mover = simulation.Mover();
    EXPECT_EQ(mover.Move(At("p.jpg"), At("trip.jpg")).finalPath, At("trip.jpg"));
    EXPECT_EQ(mover.Move(At("q.jpg"), At("Trip.JPG")).finalPath, At("Trip(1).JPG"));
    EXPECT_EQ(mover.Move(At("r.jpg"), At("TRIP.jpg")).finalPath, At("TRIP(2).jpg"));
    EXPECT_EQ(mover.Move(At("trip(1).jpg"), At("other.jpg")).ok, false);  // not its name
    EXPECT_EQ(mover.Move(At("Trip(1).JPG"), At("other.jpg")).finalPath, At("other.jpg"));
    EXPECT_EQ(mover.Move(At("s.jpg"), At("TRIP.JPG")).finalPath, At("TRIP(1).JPG"));
    EXPECT_EQ(mover.Move(At("t.jpg"), At("trip.jpg")).finalPath, At("trip(3).jpg"));
}

TEST(CaseFoldedSimulation, AFolderWhereCaseCountsIsSeenSo) {
    testing::TempTree tree;
    tree.Write("Photo.JPG");
    EXPECT_FALSE(FolderIgnoresCase(tree.Path(), {"Photo.JPG"}));
}

}  // namespace
}  // namespace quillon
