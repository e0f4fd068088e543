/*
 * Checks where program data is read from and written to. It covers a writable program folder kept
 * as a portable copy, a per-user folder under HOME or XDG_CONFIG_HOME, an optical medium, the
 * install layout and the settings file. Each fixture test points the program folder and HOME at
 * scratch folders and drives writability and optical detection through testing hooks. TearDown
 * sets four of those hooks back to empty, so they do not leak into later tests.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "format/pinyin_name.h"
#include "lang/ini.h"
#include "platform/program_info.h"
#include "platform/system_folders.h"
#include "scratch_folder.h"

namespace quillon {
namespace {

using testing::ScratchFolder;

// Keeps an environment variable as it was before the test.
class SavedVariable {
  public:
    // had_ is kept apart from value_ because qgetenv gives an empty array both for an unset
    // variable and for one set to an empty string.
    explicit SavedVariable(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    // Puts the variable back exactly: reset to its old value if it was set, else removed, even if
    // the test left it empty.
    ~SavedVariable() {
        if (had_) {
            qputenv(name_, value_);
        } else {
            qunsetenv(name_);
        }
    }

  private:
    const char* name_;
    bool had_;
    QByteArray value_;
};

class DataFolderTest : public ::testing::Test {
  protected:
    // HOME goes to a scratch folder so any per-user folder is made there. Unsetting
    // XDG_CONFIG_HOME makes the default HOME/.config path apply unless a test sets it.
    void SetUp() override {
        SetProgramFolderForTesting(program.Path());
        qputenv("HOME", home.Path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The hooks are process-wide, so a test that ends without this would change every later test.
    // The program base name is not reset here, so the test that changes it restores it itself.
    void TearDown() override {
        SetProgramFolderForTesting({});
        SetFolderWritableTestForTesting({});
        SetOpticalTestForTesting({});
        SetIniFileForTesting({});
    }

    // Only the program folder answers with `writable`; every other folder, the per-user one
    // included, reports writable, so the per-user fallback can always be made.
    void ProgramFolderWritable(bool writable) {
        SetFolderWritableTestForTesting(
            [this, writable](const QString& f) { return f == program.Path() ? writable : true; });
    }

    // Members are built before SetUp and destroyed in reverse order. The variables are therefore
    // saved before the test changes them and restored after the scratch folders are gone.
    SavedVariable savedHome{"HOME"};
    SavedVariable savedConfig{"XDG_CONFIG_HOME"};
    ScratchFolder program;
    ScratchFolder home;
};

// A writable program folder means a portable copy: the settings file sits beside the program, and
// no per-user folder is created.
TEST_F(DataFolderTest, PortableCopyKeepsItsFilesBesideTheProgram) {
    ProgramFolderWritable(true);
    EXPECT_EQ(WritableDataFolder(), program.Path());
    EXPECT_EQ(GetIniPath(), program.Path() + "/quillon.ini");
    EXPECT_FALSE(QFileInfo::exists(home.PathOf(".config/quillon")));
}

TEST_F(DataFolderTest, InstalledProgramKeepsItsFilesPerUser) {
    struct Case {
        const char* name;
        const char* configHome;  // nullptr: unset
        QString expected;
    };
    ScratchFolder config;
    // An empty configHome is a marker for "the scratch config folder", whose path is only known at
    // run time.
    const Case cases[] = {
        {"default location", nullptr, home.PathOf(".config/quillon")},
        {"XDG_CONFIG_HOME", "", config.PathOf("quillon")},
        {"relative XDG_CONFIG_HOME is ignored", "relative/dir", home.PathOf(".config/quillon")},
    };
    ProgramFolderWritable(false);
    for (const auto& c : cases) {
        if (c.configHome == nullptr) {
            qunsetenv("XDG_CONFIG_HOME");
        } else if (*c.configHome == '\0') {
            qputenv("XDG_CONFIG_HOME", config.Path().toLocal8Bit());
        } else {
            // A relative XDG_CONFIG_HOME must be ignored, falling back to HOME/.config/quillon.
            qputenv("XDG_CONFIG_HOME", c.configHome);
        }
        EXPECT_EQ(WritableDataFolder(), c.expected) << c.name;
        // WritableDataFolder is expected to create the per-user folder, not only name it.
        EXPECT_TRUE(QFileInfo(c.expected).isDir()) << c.name << ": folder made";
        EXPECT_EQ(GetIniPath(), c.expected + "/quillon.ini") << c.name;
    }
}

// No writability hook is set here, so the real check runs; the optical answer alone must turn the
// writable scratch folder into a per-user case.
TEST_F(DataFolderTest, ProgramOnAnOpticalMediumKeepsItsFilesPerUser) {
    // The real writability test, with the program folder answering as optical.
    SetOpticalTestForTesting([this](const QString& p) { return p.startsWith(program.Path()); });
    EXPECT_EQ(WritableDataFolder(), home.PathOf(".config/quillon"));
    SetOpticalTestForTesting([](const QString&) { return false; });
    EXPECT_EQ(WritableDataFolder(), program.Path());
}

// Round trip through the per-user settings file; the empty program folder shows nothing was
// written beside the program.
TEST_F(DataFolderTest, SettingsWrittenPerUserAreReadBack) {
    ProgramFolderWritable(false);
    const QString ini = GetIniPath();
    CreateDefaultIni(ini);
    EXPECT_EQ(WriteIni("default", "languagedefault", "english.lng", ini), 1);
    EXPECT_EQ(ReadIni("default", "languagedefault", GetIniPath()), "english.lng");
    EXPECT_TRUE(program.Entries().isEmpty());
}

// IniFile keeps the path it chose first, so later changes in writability do not move the settings
// file.
TEST_F(DataFolderTest, SettingsFileIsFixedOnFirstUse) {
    ProgramFolderWritable(true);
    const QString first = IniFile();
    EXPECT_EQ(first, program.Path() + "/quillon.ini");
    ProgramFolderWritable(false);
    EXPECT_EQ(IniFile(), first);
}

// Where the program finds its delivered files and keeps its writable ones,
// by the layout it was started from. The program folder is writable in every
// case, as it is for root.
TEST_F(DataFolderTest, LayoutDecidesWhereFilesAreReadAndWritten) {
    struct Case {
        const char* name;
        bool tableBesideProgram;
        bool sharedFolder;     // "../share/quillon" beside the program folder
        const char* readFrom;  // relative to the tree
        bool perUser;
    };
    // A table beside the program wins, even inside an installed tree. With no table anywhere, the
    // program reads from bin and runs as a portable copy.
    const Case cases[] = {
        {"installed", false, true, "share/quillon", true},
        {"portable copy", true, false, "bin", false},
        {"portable copy inside an installed tree", true, true, "bin", false},
        {"table missing everywhere", false, false, "bin", false},
    };
    // Writability is held true, so only the layout decides perUser.
    ProgramFolderWritable(true);
    for (const auto& c : cases) {
        // A fresh tree for each case keeps one layout's files out of the next.
        ScratchFolder tree;
        tree.MakeFolder("bin");
        if (c.tableBesideProgram) tree.Write("bin/VuDadoz.dat", "a a\r\n");
        if (c.sharedFolder) {
            tree.MakeFolder("share/quillon");
            tree.Write("share/quillon/VuDadoz.dat", "a a\r\n");
        }
        // With the program in tree/bin, "../share/quillon" resolves inside the same tree.
        SetProgramFolderForTesting(tree.PathOf("bin"));
        const QString expected = tree.PathOf(c.readFrom);
        EXPECT_EQ(ReadOnlyDataFolder(), expected) << c.name;
        EXPECT_EQ(PinyinTablePath(), expected + "/VuDadoz.dat") << c.name;
        EXPECT_EQ(RunsInstalled(), c.perUser) << c.name;
        EXPECT_EQ(WritableDataFolder(),
                  c.perUser ? home.PathOf(".config/quillon") : tree.PathOf("bin"))
            << c.name;
        EXPECT_EQ(StartFolder(), c.perUser ? home.Path() : tree.PathOf("bin")) << c.name;
    }
}

// The window program and quillon-cli, or a copy started under another name,
// read the same shared files and keep their writable files in one per-user
// folder; only the settings file is named after the executable.
TEST_F(DataFolderTest, InstalledExecutablesShareTheProductFolders) {
    ScratchFolder tree;
    tree.MakeFolder("bin");
    tree.MakeFolder("share/quillon");
    tree.Write("share/quillon/VuDadoz.dat", "a a\r\n");
    SetProgramFolderForTesting(tree.PathOf("bin"));
    ProgramFolderWritable(true);
    // The base name does not change either folder; all three names must share them.
    for (const char* name : {"quillon", "quillon-cli", "renamer"}) {
        SetProgramBaseNameForTesting(QString::fromLatin1(name));
        EXPECT_EQ(ReadOnlyDataFolder(), tree.PathOf("share/quillon")) << name;
        EXPECT_EQ(WritableDataFolder(), home.PathOf(".config/quillon")) << name;
    }
    // TearDown does not reset the base name, so it is set back here.
    SetProgramBaseNameForTesting(QStringLiteral("quillon"));
}

// The real check, with no hook: an empty path counts as not writable.
TEST(FolderWritable, RealTestAcceptsATemporaryFolderAndRefusesMissingOnes) {
    ScratchFolder folder;
    EXPECT_TRUE(IsFolderWritable(folder.Path()));
    EXPECT_FALSE(IsFolderWritable(folder.PathOf("missing")));
    EXPECT_FALSE(IsFolderWritable(QString()));
}

}  // namespace
}  // namespace quillon
