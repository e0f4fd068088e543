/*
 * Tests the drive list, folder list, file list, pattern box and path label of the main window.
 * SetUp fills a work folder with four files and a subfolder and points the last-used path at it,
 * so forming the window opens that folder. Pattern tests type into or pick from Combo3 and read
 * File3 back through Entries. Folder tests open a subfolder or a missing folder through Dir3.
 * Drive tests replace Drive3's volume source before Load and choose entries through ChooseDrive.
 * Two plain tests cover which volumes are listed and how a folder is matched to its volume.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "ui/drive_list.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

// Collects the file list's entries in list order; expectations compare whole lists, so order
// counts.
QStringList Entries(const FileList* list) {
    QStringList names;
    for (int i = 0; i < list->Count(); ++i) names.append(list->Entry(i));
    return names;
}

class WindowLists : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The mixed case of "a.zip" and "D.ZIP" lets the pattern tests show that matching ignores
        // case. The file inside sub gives Dir3 exactly one subfolder.
        for (const char* name : {"a.zip", "b.exe", "c.txt", "D.ZIP", "sub/inner.txt"}) {
            MakeFile(QString::fromLatin1(name));
        }
        // Must be written before Form so the window opens the work folder at start.
        WriteSetting("LastUsedPath", WorkFolder());
    }

    // The user picks an entry of the drive list.
    void ChooseDrive(const QString& root) {
        // Looks the root up in the item data, not the shown text. A missing root fails the
        // assertion, which returns from this helper only; the test itself carries on.
        const int position = Ui().Drive3->findData(root);
        ASSERT_GE(position, 0);
        Ui().Drive3->setCurrentIndex(position);
        // setCurrentIndex does not emit activated, which Qt fires only on user interaction, so the
        // signal is emitted by hand to run the window's handler.
        Q_EMIT Ui().Drive3->activated(position);
    }
};

TEST_F(WindowLists, TypedPatternFiltersTheFileList) {
    Form();
    QLineEdit* edit = Ui().Combo3->lineEdit();
    edit->clear();
    // keyClicks types one character at a time, so the list is refiltered on each key and the last
    // text wins. The result shows that each part of a semicolon list matches and that D.ZIP passes
    // *.zip.
    QTest::keyClicks(edit, QStringLiteral("*.zip;*.exe"));
    EXPECT_EQ(Ui().File3->Pattern(), QStringLiteral("*.zip;*.exe"));
    EXPECT_EQ(Entries(Ui().File3), QStringList({"a.zip", "b.exe", "D.ZIP"}));
}

TEST_F(WindowLists, PickedPatternFiltersTheFileList) {
    Form();
    // Only files of the current folder are listed; inner.txt in sub stays out.
    Q_EMIT Ui().Combo3->activated(11);  // "*.*"
    EXPECT_EQ(Entries(Ui().File3), QStringList({"a.zip", "b.exe", "c.txt", "D.ZIP"}));
}

TEST_F(WindowLists, OpeningASubfolderMovesLabelAndFileList) {
    Form();
    const QString sub = QDir::toNativeSeparators(WorkFolder() + QStringLiteral("/sub"));
    ASSERT_EQ(Ui().Dir3->SubfolderCount(), 1);
    ASSERT_EQ(Ui().Dir3->Subfolder(0), sub);

    Ui().Dir3->setFocus();
    // The test relies on the last row being the only subfolder; Return on it opens that folder.
    Ui().Dir3->setCurrentRow(Ui().Dir3->count() - 1);
    QTest::keyClick(Ui().Dir3, Qt::Key_Return);

    EXPECT_EQ(Ui().Dir3->Path(), sub);
    EXPECT_EQ(Ui().Label8->text(), sub);
    EXPECT_EQ(Entries(Ui().File3), QStringList({"inner.txt"}));
}

TEST_F(WindowLists, SubfoldersAreSortedByName) {
    for (const char* name : {"b/x", "A/x", "c/x"}) MakeFile(QString::fromLatin1(name));
    Form();
    QStringList names;
    for (int i = 0; i < Ui().Dir3->SubfolderCount(); ++i) {
        names.append(QFileInfo(Ui().Dir3->Subfolder(i)).fileName());
    }
    // The order A, b, c shows that the sort ignores case.
    EXPECT_EQ(names, QStringList({"A", "b", "c", "sub"}));
}

TEST_F(WindowLists, ADriveThatCannotBeEnteredChangesNothing) {
    const QString missing = WorkFolder() + QStringLiteral("/not-mounted");
    Form(false);
    // The source is set between Form(false) and Load, so Load lists just these two volumes. The
    // lambda captures missing by reference, and missing lives until the test ends.
    Ui().Drive3->SetVolumeSource([&] {
        return std::vector<Volume>{{QStringLiteral("/"), QStringLiteral("ext4")},
                                   {missing, QStringLiteral("ext4")}};
    });
    Form().Load();
    const QString folder = Ui().Dir3->Path();
    const int files = Ui().File3->Count();
    ASSERT_EQ(Ui().Drive3->CurrentRoot(), QStringLiteral("/"));

    ChooseDrive(missing);

    // Choosing a root that does not exist leaves the folder, label, file count and chosen drive as
    // they were, and shows no message box.
    EXPECT_EQ(Ui().Dir3->Path(), folder);
    EXPECT_EQ(Ui().Label8->text(), folder);
    EXPECT_EQ(Ui().File3->Count(), files);
    EXPECT_EQ(Ui().Drive3->CurrentRoot(), QStringLiteral("/"));
    EXPECT_TRUE(Boxes().ShownBoxes().empty());
}

TEST_F(WindowLists, ChoosingADriveReturnsToItsLastFolder) {
    const QString volume = WorkFolder() + QStringLiteral("/sub");
    Form(false);
    Ui().Drive3->SetVolumeSource([&] {
        return std::vector<Volume>{{QStringLiteral("/"), QStringLiteral("ext4")},
                                   {volume, QStringLiteral("ext4")}};
    });
    Form().Load();
    const QString start = Ui().Dir3->Path();

    ChooseDrive(volume);
    EXPECT_EQ(Ui().Dir3->Path(), volume);
    EXPECT_EQ(Ui().Drive3->CurrentRoot(), volume);

    // Returning to / opens the folder the test started in, not the root itself, so the drive list
    // remembers where it left each drive.
    ChooseDrive(QStringLiteral("/"));
    EXPECT_EQ(Ui().Dir3->Path(), start);
}

TEST_F(WindowLists, AFolderThatCannotBeReadLeavesTheListEmpty) {
    Form();
    const QString before = Ui().Dir3->Path();
    // SetPath reports failure and keeps the old path. The file list, given the same missing
    // folder, is emptied rather than keeping its old entries.
    EXPECT_FALSE(Ui().Dir3->SetPath(WorkFolder() + QStringLiteral("/gone")));
    EXPECT_EQ(Ui().Dir3->Path(), before);

    Ui().File3->SetFolder(WorkFolder() + QStringLiteral("/gone"));
    EXPECT_EQ(Ui().File3->Count(), 0);
}

TEST_F(WindowLists, PathLabelShowsItsWholeTextAsTooltip) {
    Form();
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // The move is sent straight to the label, with no real pointer, and makes it set its tooltip
    // to its whole text.
    QCoreApplication::sendEvent(Ui().Label8, &move);
    EXPECT_EQ(Ui().Label8->toolTip(), WorkFolder());
}

TEST(Volumes, PseudoFileSystemsAreLeftOut) {
    struct Row {
        const char* root;
        const char* type;
        bool listed;
    };
    // tmpfs is listed at /tmp but not under /run/user or /dev/shm, so the choice depends on the
    // mount point as well as the type.
    const Row rows[] = {
        {"/", "ext4", true},           {"/home", "btrfs", true},
        {"/tmp", "tmpfs", true},       {"/run/media/usb", "vfat", true},
        {"/proc", "proc", false},      {"/sys/fs/cgroup", "cgroup2", false},
        {"/dev/pts", "devpts", false}, {"/run/user/1000", "tmpfs", false},
        {"/dev/shm", "tmpfs", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsUserVolume({QString::fromLatin1(row.root), QString::fromLatin1(row.type)}),
                  row.listed)
            << row.root;
    }
}

TEST(Volumes, AFolderBelongsToTheLongestMountPointAboveIt) {
    const std::vector<Volume> volumes = {{QStringLiteral("/"), {}},
                                         {QStringLiteral("/home"), {}},
                                         {QStringLiteral("/home/user/usb"), {}}};
    EXPECT_EQ(VolumeRootOf(volumes, QStringLiteral("/home/user/usb/a")),
              QStringLiteral("/home/user/usb"));
    // /home/user/usb is not taken as a parent of /home/user/usbkey, so matching goes by whole path
    // components and /home wins.
    EXPECT_EQ(VolumeRootOf(volumes, QStringLiteral("/home/user/usbkey")), QStringLiteral("/home"));
    EXPECT_EQ(VolumeRootOf(volumes, QStringLiteral("/etc")), QStringLiteral("/"));
}

}  // namespace
}  // namespace quillon::testing
