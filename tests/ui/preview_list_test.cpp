/*
 * Exercises the preview list window that belongs to the main window. Tests set the folder and
 * pattern through the main window's controls, then wait until the list has shown its newest
 * computation. The tests check four things: that the shown plan matches what the run does, that a
 * stale computation never replaces a newer one, that clashes and bad names are marked and summed
 * up, and that the pattern box, path label and file list behave. WaitForList opens the list if
 * needed and polls Computing(). Rows() flattens the shown plan into "old -> new" lines.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThreadPool>

#include "core/files_below.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "ui/elided_path_label.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/preview_list_window.h"
#include "window_test_support.h"

namespace quillon::testing {
namespace {

class PreviewListTest : public WindowFixture {
  protected:
    // Of(Window()) gives the preview list tied to this main window.
    PreviewListWindow& Preview() { return PreviewListWindow::Of(Window()); }

    // Opens the list (or lets it follow the last change) and waits until
    // the newest computation is shown.
    void WaitForList() {
        // A visible list recomputes after each change by itself, so it is only opened when hidden.
        if (!Preview().isVisible()) Preview().Open();
        // An ASSERT in a helper returns only from the helper, so the calling test carries on after
        // a ten-second timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Preview().Computing(); }, 10000));
    }

    QStringList Rows() {
        QStringList rows;
        const RunPlan* plan = Preview().Model().Plan();
        // Before any plan is shown, Rows() is empty.
        if (plan == nullptr) return rows;
        for (const PlanRow& row : plan->rows) {
            // Rows in the chosen folder itself have an empty folder, so no leading slash is added.
            const QString folder = row.folder.isEmpty() ? QString() : row.folder + QLatin1Char('/');
            rows << folder + row.oldName + QStringLiteral(" -> ") + folder + row.newName;
        }
        return rows;
    }

    void Write(const QString& relative, const QByteArray& content) {
        QFile file(MakeFile(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

// What the list shows is what the run then does: every file where the list
// said, holding its own content, on a tree with clashes and subfolders.
TEST_F(PreviewListTest, TheRunFromTheListDoesWhatItShowed) {
    struct Case {
        const char* name;
        bool format;
    };
    // Each case works in its own subfolder of the work folder, so the second starts from untouched
    // files.
    for (const Case& c : {Case{"rename", false}, Case{"format", true}}) {
        SCOPED_TRACE(c.name);
        const QString root = WorkFolder() + QLatin1Char('/') + QString::fromUtf8(c.name);
        for (const char* name : {"a.txt", "b.txt", "n1.txt", "Sub/c.txt", "Sub/n.txt",
                                 "Sub/Deep/d.txt", "Sub/Deep/E.TXT"}) {
            const QString relative = QString::fromUtf8(c.name) + QLatin1Char('/') + name;
            // Each file holds its own path relative to the case's root, so after the run its
            // content tells which original it was.
            Write(relative, QByteArray(name));
        }
        Form();
        Ui().Dir3->SetPath(root);
        Ui().Combo3->setEditText(QStringLiteral("*.txt"));
        if (c.format) {
            // ChkRenSubdirs brings the subfolders' files into the formatting as well.
            Ui().Combo5->setCurrentIndex(11);  // the folder's name
            Ui().ChkRenSubdirs->setChecked(true);
        } else {
            // The rename side: options chosen, prefix "n", numbering step 1, and subfolders
            // included through ChkRenSubdirs2.
            Ui().Option1[0]->click();
            Ui().Option2[0]->click();
            Ui().Txtnewprefix->setText(QStringLiteral("n"));
            Ui().TxtIncrement->setText(QStringLiteral("1"));
            Ui().ChkRenSubdirs2->setChecked(true);
        }
        WaitForList();
        EXPECT_EQ(Preview().CurrentSide(),
                  c.format ? PreviewListWindow::Side::Format : PreviewListWindow::Side::Rename);
        // Copied, because the list recomputes after the run and replaces the model's plan.
        const RunPlan plan = *Preview().Model().Plan();
        ASSERT_EQ(plan.summary.files, 7);
        // Existing names such as n1.txt and Sub/n.txt collide with the new names, so some rows
        // must be numbered.
        EXPECT_GT(plan.summary.numbered, 0);

        QStringList expected;
        for (const PlanRow& row : plan.rows) {
            const QString folder = row.folder.isEmpty() ? QString() : row.folder + QLatin1Char('/');
            expected << folder + row.newName;
            QFile file(root + QLatin1Char('/') + folder + row.oldName);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), (folder + row.oldName).toUtf8());
        }
        // Sorted so that it can be compared with the listing that FilesBelow(root) returns.
        expected.sort();

        // Answers the rename run's confirmation box with Yes.
        Boxes().Script(Answer::Yes);  // the rename run's confirmation
        (c.format ? Preview().FormatButton() : Preview().RenameButton())->click();
        EXPECT_EQ(FilesBelow(root), expected);
        for (const PlanRow& row : plan.rows) {
            const QString folder = row.folder.isEmpty() ? QString() : row.folder + QLatin1Char('/');
            QFile file(root + QLatin1Char('/') + folder + row.newName);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << row.newName.toStdString();
            EXPECT_EQ(file.readAll(), (folder + row.oldName).toUtf8());
        }
        // After the run the list follows the files' new names.
        WaitForList();
        EXPECT_EQ(Preview().Model().Plan()->summary.files, 7);
        // Closed so that the next case's WaitForList opens the list afresh.
        Preview().close();
    }
}

// 3000 files keep the first computation running long enough for the folder to change under it.
TEST_F(PreviewListTest, ANewerChangeReplacesTheComputationUnderWay) {
    for (int i = 0; i < 3000; ++i) MakeFile(QStringLiteral("many/f%1.txt").arg(i));
    MakeFile(QStringLiteral("few/only.txt"));
    Form();
    Ui().Combo3->setEditText(QStringLiteral("*.txt"));
    Ui().Dir3->SetPath(WorkFolder() + QStringLiteral("/many"));
    QSignalSpy shown(&Preview(), &PreviewListWindow::PlanShown);
    Preview().Open();  // starts on the big folder
    // Right after Open the list is busy, and the summary line shows the "computing" message.
    EXPECT_TRUE(Preview().Computing());
    EXPECT_EQ(Preview().SummaryLine()->text(), GetMessage(msg::kPreviewComputing));
    Ui().Dir3->SetPath(WorkFolder() + QStringLiteral("/few"));
    // ComputeNow starts a fresh computation at once and does not wait for the running one.
    Preview().ComputeNow();
    WaitForList();
    // Let every older answer arrive; none may replace the newest.
    QTest::qWait(200);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("only.txt -> only.txt")});
    // Only the newest plan was shown, once.
    EXPECT_EQ(shown.count(), 1);

    // An older computation that finished before the change, but whose
    // answer arrives after it, is not shown either.
    Ui().Dir3->SetPath(WorkFolder() + QStringLiteral("/many"));
    Preview().ComputeNow();
    // waitForDone lets the computation for "many" finish in the pool before the change, so its
    // answer arrives only afterwards.
    QThreadPool::globalInstance()->waitForDone();
    Ui().Dir3->SetPath(WorkFolder() + QStringLiteral("/few"));
    // The pattern changes too, so the newest request differs from every older one.
    Ui().Combo3->setEditText(QStringLiteral("*.*"));
    Preview().ComputeNow();
    WaitForList();
    QTest::qWait(200);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("only.txt -> only.txt")});
    // One more plan was shown, the newest, making two in all.
    EXPECT_EQ(shown.count(), 2);
}

// With the postfix "txt", b.dat would become b.txt, which already exists, so it is numbered to
// b(1).txt. a.txt stays unchanged. The 252-character name plus ".txt" gives 256 characters, past
// the 255 that the note quotes, so that row fails. The summary line is checked against five
// counts.
TEST_F(PreviewListTest, MarksAndSummaryOfClashesAndBadNames) {
    for (const char* name : {"a.txt", "b.dat", "b.txt", "c.dat"}) MakeFile(QString::fromUtf8(name));
    MakeFile(QString(252, QLatin1Char('n')) + QStringLiteral(".d"));
    Form();
    Ui().Dir3->SetPath(WorkFolder());
    Ui().Combo3->setEditText(QStringLiteral("*.*"));
    Ui().TxtNewpostfix->setText(QStringLiteral("txt"));
    Ui().Option3[0]->click();
    WaitForList();

    const PreviewListModel& model = Preview().Model();
    ASSERT_EQ(model.rowCount(), 5);
    auto note = [&](int row) {
        return model.index(row, PreviewListModel::NoteColumn).data().toString();
    };
    EXPECT_EQ(note(0), GetMessage(msg::kPreviewUnchanged));
    EXPECT_EQ(model.index(1, PreviewListModel::NewNameColumn).data().toString(),
              QStringLiteral("b(1).txt"));
    EXPECT_EQ(note(1), GetMessage(msg::kPreviewNumbered));
    EXPECT_EQ(note(3), QString());
    EXPECT_TRUE(note(4).startsWith(GetMessage(msg::kPreviewFailing)));
    EXPECT_TRUE(note(4).contains(QStringLiteral("255"))) << note(4).toStdString();
    // The folder column is hidden here, where every row lies in the chosen folder itself.
    EXPECT_TRUE(Preview().List()->isColumnHidden(PreviewListModel::FolderColumn));
    EXPECT_EQ(Preview().SummaryLine()->text(),
              GetMessage(msg::kPreviewSummary).arg(5).arg(1).arg(1).arg(2).arg(1));
    // Makes sure the summary equality above is not passing only because the message is empty.
    EXPECT_FALSE(GetMessage(msg::kPreviewSummary).isEmpty());
}

TEST_F(PreviewListTest, ThePatternBoxTakesWhatIsTyped) {
    MakeFile(QStringLiteral("page.htm"));
    MakeFile(QStringLiteral("page.html"));
    Form();
    Ui().Dir3->SetPath(WorkFolder());
    // Completion only acts on typing into the focused box of the active window.
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Ui().Combo3->lineEdit()->setFocus();
    // "*.h" must not be completed into "*.htm" or "*.html" even though both files exist; "*.jpg"
    // matches nothing.
    for (const char* typed : {"*.htm", "*.jpg", "*.h"}) {
        Ui().Combo3->lineEdit()->clear();
        QTest::keyClicks(Ui().Combo3->lineEdit(), QString::fromUtf8(typed));
        EXPECT_EQ(Ui().Combo3->currentText(), QString::fromUtf8(typed));
        // The file list's pattern follows the typed text exactly.
        EXPECT_EQ(Ui().File3->Pattern(), QString::fromUtf8(typed));
    }
    Ui().Combo3->lineEdit()->clear();
    QTest::keyClicks(Ui().Combo3->lineEdit(), QStringLiteral("*.htm"));
    // "*.htm" keeps page.htm and drops page.html.
    EXPECT_EQ(Ui().File3->Filter().Entries(), QStringList{QStringLiteral("page.htm")});
}

// Eight nested long folder names make a path wider than the label.
TEST_F(PreviewListTest, ALongPathStaysOnOneLineElidedInTheMiddle) {
    QString deep = WorkFolder();
    for (int i = 0; i < 8; ++i) deep += QStringLiteral("/a_rather_long_folder_name_%1").arg(i);
    QDir().mkpath(deep);
    Form();
    Ui().Dir3->SetPath(deep);
    auto* label = qobject_cast<ElidedPathLabel*>(Ui().Label8);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), deep);  // the run still reads the whole path
    EXPECT_EQ(label->toolTip(), deep);
    EXPECT_FALSE(label->wordWrap());
    const QString shown = label->ShownText();
    // U+2026 is the ellipsis: the middle is cut, the tail of the path stays, and the shown text
    // fits the label's width.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("name_7")));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
}

// The file list must report that it cuts the 124-character name in row 1, but not a.txt in row 0.
TEST_F(PreviewListTest, FileListTellsWhichNamesItCuts) {
    MakeFile(QStringLiteral("a.txt"));
    MakeFile(QString(120, QLatin1Char('x')) + QStringLiteral(".txt"));
    Form();
    Ui().Dir3->SetPath(WorkFolder());
    Ui().Combo3->setEditText(QStringLiteral("*.txt"));
    FileList* list = Ui().File3;
    ASSERT_EQ(list->Count(), 2);
    EXPECT_FALSE(list->IsCut(list->model()->index(0, 0)));
    EXPECT_TRUE(list->IsCut(list->model()->index(1, 0)));
}

}  // namespace
}  // namespace quillon::testing
