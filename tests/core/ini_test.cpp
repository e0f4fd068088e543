/*
 * Checks ReadIni, ReadIniShort, WriteIni and the file helpers next to them against settings files
 * in a ScratchFolder, with GB18030 as the system code page. Table-driven cases fix the lookup
 * rules: case-insensitive names, quotes, comment markers, line ends, and the first match winning.
 * They also fix the write rules: only the one entry changes, new keys land at the end of their
 * section, the file's line-end style is copied, and nothing else is left in the folder. Other
 * tests cover value-length caps, change detection despite coarse time stamps, failed writes that
 * keep the old file, links and permissions, pipes, devices and oversized files, and two processes
 * writing at once. Tests that need another user, limits or separate processes run inside
 * BoundedChild.
 */
#include "lang/ini.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <chrono>
#include <functional>

#include "bounded_child.h"
#include "lang/profile_cache.h"
#include "platform/codepage.h"
#include "platform/file_replace.h"
#include "platform/safe_file_read.h"
#include "private_device.h"
#include "scratch_folder.h"

namespace quillon {
namespace {

using testing::BoundedChild;
using testing::ScratchFolder;
using namespace std::chrono_literals;

// "中文" in GBK/GB18030 and in Big5.
const QByteArray kChineseGbk("\xd6\xd0\xce\xc4");
const QByteArray kChineseBig5("\xa4\xa4\xa4\xe5");
// The same two characters as text; decoded results are compared against this.
const QString kChinese = QString::fromUtf8("中文");

// Permission bits stop nothing for root. A child that needs them to count
// gives the folder and its files to "nobody" and becomes that user; as any
// other user it already is one. False when that cannot be done.
bool BecomeOrdinaryUser(const ScratchFolder& folder) {
    // A non-root process is already bound by permission bits, so nothing needs to change.
    if (::geteuid() != 0) return true;
    constexpr uid_t kNobody = 65534;
    QStringList paths{folder.Path()};
    // The folder and every entry in it are handed over before privileges are dropped, because
    // chown is no longer allowed once the process is nobody.
    for (const QString& entry : folder.Entries()) paths.append(folder.PathOf(entry));
    for (const QString& path : paths) {
        if (::chown(QFile::encodeName(path).constData(), kNobody, kNobody) != 0) return false;
    }
    // setgid has to come before setuid, since a process that has given up root can no longer
    // change its group. The final geteuid check confirms the switch really happened.
    return ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && ::geteuid() == kNobody;
}

class IniTest : public ::testing::Test {
  protected:
    void SetUp() override { SetSystemCodePageForTesting("GB18030"); }
    // Also clears the write-fault hook, so a hook set by one test cannot make writes fail in the
    // next.
    void TearDown() override {
        SetSystemCodePageForTesting({});
        SetWriteFaultForTesting({});
    }

    ScratchFolder folder;
};

// file holds the raw bytes as stored on disk, in the system code page. defaultText is what a
// lookup that finds nothing usable should return.
struct ReadCase {
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    QString defaultText;
    QString expected;
};

TEST_F(IniTest, ReadFollowsTheProfileRules) {
    // Less obvious rules in the table follow. The comment marker inside a value is "//;", not a
    // bare ";". A blank before the marker stays, but a tab before it cuts. Once a marker is
    // present, the first tab anywhere cuts ("a\tb//;c" gives "a"). A line without "=" is an empty
    // entry and hides a later key of the same name. Only the first section with a given name is
    // searched, even when the key appears only in a later one.
    const ReadCase cases[] = {
        {"plain value", "[s]\nk=abc\n", "s", "k", "d", "abc"},
        {"empty entry gives the default", "[s]\nk=\n", "s", "k", "d", "d"},
        {"blank entry gives the default", "[s]\nk=   \n", "s", "k", "d", "d"},
        {"missing key gives the default", "[s]\nk=1\n", "s", "other", "9", "9"},
        {"missing section gives the default", "[s]\nk=1\n", "t", "k", "9", "9"},
        {"missing with empty default", "[s]\n", "s", "k", "", ""},
        {"section name in any case", "[message]\nk=1\n", "Message", "k", "", "1"},
        {"key name in any case", "[s]\nLASTUSEDPATH=/x\n", "s", "LastUsedPath", "", "/x"},
        {"blanks around key and value dropped", "[s]\n  k \t=  a b \t\n", "s", "k", "", "a b"},
        {"blanks inside the brackets dropped", "[ s ]\nk=1\n", "s", "k", "", "1"},
        {"first section of a name counts", "[s]\nk=1\n[S]\nk=2\nj=3\n", "s", "j", "d", "d"},
        {"first key counts", "[s]\nk=1\nK=2\n", "s", "k", "", "1"},
        {"double quotes removed", "[s]\nk=\"a b\"\n", "s", "k", "", "a b"},
        {"single quotes removed", "[s]\nk='a b'\n", "s", "k", "", "a b"},
        {"only one pair of quotes", "[s]\nk=\"\"x\"\"\n", "s", "k", "", "\"x\""},
        {"blanks inside quotes kept", "[s]\nk=\" a \"\n", "s", "k", "", " a "},
        {"unmatched quotes kept", "[s]\nk=\"a'\n", "s", "k", "", "\"a'"},
        {"empty quotes give the default", "[s]\nk=\"\"\n", "s", "k", "d", "d"},
        {"value keeps further equals signs", "[s]\nk=a=b\n", "s", "k", "", "a=b"},
        {"comment cut", "[s]\nk=abc//;note\n", "s", "k", "", "abc"},
        {"first comment marker counts", "[s]\nk=a//;b//;c\n", "s", "k", "", "a"},
        {"blank before the marker stays", "[s]\nk=abc //;note\n", "s", "k", "", "abc "},
        {"tab before the marker cuts", "[s]\nk=abc\t//;note\n", "s", "k", "", "abc"},
        {"first tab cuts after a marker", "[s]\nk=a\tb//;c\n", "s", "k", "", "a"},
        {"tab kept without a marker", "[s]\nk=a\tb\n", "s", "k", "", "a\tb"},
        {"comment line never matches", "[s]\n;k=1\n", "s", "k", "d", "d"},
        {"indented comment line never matches", "[s]\n  ;k=1\n", "s", "k", "d", "d"},
        {"comment line key never matches", "[s]\n;k=1\n", "s", ";k", "d", "d"},
        {"lines before the first section never match", "k=1\n[s]\n", "s", "k", "d", "d"},
        {"line without equals sign is an empty entry", "[s]\nk\nk=1\n", "s", "k", "d", "d"},
        {"NUL cuts the value", QByteArray("[s]\nk=ab\0cd\n", 12), "s", "k", "", "ab"},
        {"header without bracket still opens", "[s\nk=1\n", "s", "k", "", "1"},
        {"Chinese value", "[s]\nk=" + kChineseGbk + "\n", "s", "k", "", kChinese},
        {"Chinese section and key", "[" + kChineseGbk + "]\n" + kChineseGbk + "=1\n", "中文",
         "中文", "", "1"},
        {"ideographic space is not a blank", "[s]\nk=a\xa1\xa1\n", "s", "k", "",
         QString::fromUtf8("a\u3000")},
        {"CR line ends", "[a]\rx=1\r[s]\rk=2\r", "s", "k", "", "2"},
        {"CR LF line ends", "[a]\r\nx=1\r\n[s]\r\nk=2\r\n", "s", "k", "", "2"},
        {"mixed line ends", "[a]\rx=1\n[s]\r\nk=2", "s", "k", "", "2"},
        {"no final line end", "[s]\nk=last", "s", "k", "", "last"},
        {"invalid bytes do not hide other keys", "[s]\nbad=\x81\nk=ok\n", "s", "k", "", "ok"},
        {"invalid byte decodes to a replacement", "[s]\nk=a\xff\n", "s", "k", "",
         QString("a") + QChar(0xFFFD)},
        {"empty file", "", "s", "k", "d", "d"},
    };
    // Both readers must agree on every case. All values here are shorter than either reader's
    // capacity.
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the reader must see the new content rather than
        // the previous case's.
        const QString path = folder.Write("case.ini", c.file);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        EXPECT_EQ(ReadIni(section, key, path, c.defaultText), c.expected) << c.name;
        EXPECT_EQ(ReadIniShort(section, key, path, c.defaultText), c.expected) << c.name;
    }
}

TEST_F(IniTest, DefaultFollowsTheRulesOnlyWhenItStandsInForAMissingEntry) {
    const QString path = folder.Write("case.ini", "[s]\nempty=\n");
    // A missing entry: the default is what the lookup found, so it is cut.
    EXPECT_EQ(ReadIni("s", "missing", path, "d//;c"), "d");
    EXPECT_EQ(ReadIni("s", "missing", path, QString("x") + QChar(u'\0') + "y"), "x");
    // A present but empty entry gives the default as it is (NUL cut only).
    EXPECT_EQ(ReadIni("s", "empty", path, "d//;c"), "d//;c");
    EXPECT_EQ(ReadIni("s", "empty", path, QString("x") + QChar(u'\0') + "y"), "x");
}

TEST_F(IniTest, Big5NamesWhoseSecondByteIsABracket) {
    SetSystemCodePageForTesting("Big5");
    // "包" is A5 5D in Big5: its second byte is "]".
    const QString path = folder.Write("big5.lng", "[\xa5\x5d]\r\n\xa5\x5d=\xa4\xa4\r\n");
    EXPECT_EQ(ReadIni(QString::fromUtf8("包"), QString::fromUtf8("包"), path),
              QString::fromUtf8("中"));
    // WriteIni returns 1 on success. The new key goes after the section's last entry, in Big5 and
    // with the file's CR LF.
    EXPECT_EQ(WriteIni(QString::fromUtf8("包"), "k", QString::fromUtf8("文"), path), 1);
    // The header bytes stay as they were, so the section was found by decoded name. A byte-wise
    // search for "]" would have cut the name after its first byte.
    EXPECT_EQ(ScratchFolder::Read(path), "[\xa5\x5d]\r\n\xa5\x5d=\xa4\xa4\r\nk=\xa4\xe5\r\n");
}

// A missing file, a path that is a folder, and an empty path all give the default.
TEST_F(IniTest, MissingOrUnreadableFileGivesTheDefault) {
    EXPECT_EQ(ReadIni("s", "k", folder.PathOf("missing.ini"), "d"), "d");
    EXPECT_EQ(ReadIni("s", "k", folder.MakeFolder("a-folder.ini"), "d"), "d");
    EXPECT_EQ(ReadIni("s", "k", QString(), "d"), "d");
}

TEST_F(IniTest, LongValuesAreCutToTheReadersCapacities) {
    struct Case {
        const char* name;
        const char* codePage;
        QString value;
    };
    // 2000 single-byte characters, well past both capacities.
    const QString ascii(2000, QLatin1Char('a'));
    QString chinese;
    // 1000 characters alternating between the two, 2000 bytes in GB18030. The cap of 1023 falls
    // inside a character, so 511 characters (1022 bytes) must come back; for 259, 129 characters
    // (258 bytes).
    for (int i = 0; i < 1000; ++i) chinese += kChinese.at(i % 2);
    // One ASCII byte in front moves every character boundary to an odd offset. Now 1 + 1022 = 1023
    // and 1 + 258 = 259 both end exactly on a boundary.
    const QString oddStart = "a" + chinese;
    // U+20000 takes four bytes in GB18030 and is a surrogate pair in the text.
    QString fourByte;
    // 500 such characters make 2000 bytes. The caps allow 255 characters (1020 bytes) and 64
    // characters (256 bytes).
    for (int i = 0; i < 500; ++i) fourByte += QString::fromUtf8("\xf0\xa0\x80\x80");
    const Case cases[] = {
        {"ASCII", "GB18030", ascii},
        {"Chinese, cut falls inside a character", "GB18030", chinese},
        {"Chinese after one ASCII byte, cut on a boundary", "GB18030", oddStart},
        {"four-byte characters", "GB18030", fourByte},
        {"Chinese in Big5", "Big5", chinese},
    };
    for (const auto& c : cases) {
        SetSystemCodePageForTesting(c.codePage);
        const QByteArray stored = ToCodePage(c.value);
        // Guarantees the stored value exceeds both capacities, so every case really is cut.
        ASSERT_GE(stored.size(), 2000) << c.name;
        const QString path = folder.Write("long.ini", "[s]\r\nk=" + stored + "\r\n");
        for (const auto& [reader, capacity] :
             {std::pair{&ReadIni, 1023}, std::pair{&ReadIniShort, 259}}) {
            const QString got = reader("s", "k", path, {});
            const QByteArray bytes = ToCodePage(got);
            EXPECT_TRUE(c.value.startsWith(got)) << c.name;
            EXPECT_LE(bytes.size(), capacity) << c.name;
            // Whole characters only, and no character left out that would fit.
            EXPECT_EQ(bytes, stored.left(bytes.size())) << c.name;
            // got is shorter than value, so at(next) is the first character left out. A high
            // surrogate means it takes two QChars.
            const qsizetype next = got.size();
            const qsizetype nextWidth = c.value.at(next).isHighSurrogate() ? 2 : 1;
            // Adding that next character would pass the capacity, which shows the reader kept as
            // much as fits.
            EXPECT_GT(bytes.size() + ToCodePage(c.value.mid(next, nextWidth)).size(), capacity)
                << c.name;
            // A half character must be dropped, not decoded into U+FFFD.
            EXPECT_FALSE(got.endsWith(QChar(0xFFFD))) << c.name;
        }
    }
}

// For single-byte text the caps are exact character counts: 1023 and 259.
TEST_F(IniTest, ExactCapacitiesForPlainText) {
    const QString path = folder.Write("long.ini", "[s]\nk=" + QByteArray(2000, 'x') + "\n");
    EXPECT_EQ(ReadIni("s", "k", path).size(), 1023);
    EXPECT_EQ(ReadIniShort("s", "k", path).size(), 259);
}

struct WriteCase {
    const char* name;
    QByteArray before;
    const char* section;
    const char* key;
    const char* value;
    QByteArray after;
};

// Catches, among others: a new key written after the next section's header,
// so that it lands in the following section.
TEST_F(IniTest, WriteChangesOnlyTheOneEntry) {
    // The rewritten entry loses its indentation, its blanks and its quotes but keeps its own line
    // end. The key is spelled as the caller passes it. A new key goes after the section's last
    // non-blank line, and comment lines count as part of the section. A new section takes the line
    // end of the file's first line, and an empty file gets CR LF.
    const WriteCase cases[] = {
        {"existing entry among comments, other sections and odd line ends",
         "; settings\r\n[other]\nLastUsedPath=keep\r\n\r\n[default]\r; note\r\n"
         "  LastUsedPath = \"/old\" \n first=1\r\n\r\n[tail]\r\nx=y",
         "default", "LastUsedPath", "/new",
         "; settings\r\n[other]\nLastUsedPath=keep\r\n\r\n[default]\r; note\r\n"
         "LastUsedPath=/new\n first=1\r\n\r\n[tail]\r\nx=y"},
        {"key matched in any case", "[Default]\r\nLASTUSEDPATH=/old\r\n", "default", "LastUsedPath",
         "/new", "[Default]\r\nLastUsedPath=/new\r\n"},
        {"new key before the blank lines ending its section", "[default]\r\na=1\r\n\r\n[x]\r\n",
         "default", "first", "0", "[default]\r\na=1\r\nfirst=0\r\n\r\n[x]\r\n"},
        {"new key after a comment ending its section", "[default]\na=1\n;end\n[x]\n", "default",
         "first", "0", "[default]\na=1\n;end\nfirst=0\n[x]\n"},
        {"new key in an empty section", "[x]\n[default]\n[y]\n", "default", "first", "0",
         "[x]\n[default]\nfirst=0\n[y]\n"},
        {"new key in the last section without final line end", "[default]\na=1", "default", "first",
         "0", "[default]\na=1\nfirst=0"},
        {"new key after a header without final line end", "[x]\n[default]", "default", "first", "0",
         "[x]\n[default]\nfirst=0"},
        {"new section with LF", "[a]\nk=1\n", "default", "first", "0",
         "[a]\nk=1\n[default]\nfirst=0\n"},
        {"new section with CR, no final line end", "[a]\rk=1", "default", "first", "0",
         "[a]\rk=1\r[default]\rfirst=0\r"},
        {"CR LF used when the file starts with it", "[a]\r\nk=1\nj=2\n", "default", "first", "0",
         "[a]\r\nk=1\nj=2\n[default]\r\nfirst=0\r\n"},
        {"empty file", "", "default", "first", "0", "[default]\r\nfirst=0\r\n"},
        {"only the first section of the name", "[d]\nk=1\n[d]\nk=2\n", "d", "k", "3",
         "[d]\nk=3\n[d]\nk=2\n"},
        {"entries before the first section are left alone", "k=1\n[d]\n", "d", "k", "v",
         "k=1\n[d]\nk=v\n"},
        {"comment lines are left alone", "[d]\n;k=1\n", "d", "k", "v", "[d]\n;k=1\nk=v\n"},
        {"NUL and invalid bytes elsewhere survive", QByteArray("[x]\nz=\0\xff\n[d]\nk=1\n", 18),
         "d", "k", "2", QByteArray("[x]\nz=\0\xff\n[d]\nk=2\n", 18)},
        {"Chinese value in the code page", "[d]\r\n", "d", "k", "中文",
         "[d]\r\nk=" + kChineseGbk + "\r\n"},
        {"empty value", "[d]\nk=1\n", "d", "k", "", "[d]\nk=\n"},
    };
    for (const auto& c : cases) {
        const QString path = folder.Write("settings.ini", c.before);
        // 1 means the write succeeded.
        EXPECT_EQ(WriteIni(c.section, c.key, QString::fromUtf8(c.value), path), 1) << c.name;
        EXPECT_EQ(ScratchFolder::Read(path), c.after) << c.name;
        // No temporary or lock file may remain next to the settings file.
        EXPECT_EQ(folder.Entries(), QStringList{"settings.ini"}) << c.name << ": leftovers";
    }
}

TEST_F(IniTest, WriteCreatesTheFileAndReadsBack) {
    const QString path = folder.PathOf("new.ini");
    // Sections and keys are created in the order of the first write, with CR LF, and the value is
    // stored in the system code page.
    EXPECT_EQ(WriteIni("default", "LastUsedPath", QString::fromUtf8("/home/用户"), path), 1);
    EXPECT_EQ(WriteIni("default", "first", "0", path), 1);
    EXPECT_EQ(WriteIni("Message", "1", "one", path), 1);
    EXPECT_EQ(ScratchFolder::Read(path), "[default]\r\nLastUsedPath=/home/" +
                                             ToCodePage(QString::fromUtf8("用户")) +
                                             "\r\nfirst=0\r\n[Message]\r\n1=one\r\n");
    // Reads back with differently cased section and key names.
    EXPECT_EQ(ReadIni("DEFAULT", "lastusedpath", path), QString::fromUtf8("/home/用户"));
}

TEST_F(IniTest, ReadSeesEveryChangeOfTheFile) {
    const QString path = folder.Write("settings.ini", "[d]\nk=1\n");
    EXPECT_EQ(ReadIni("d", "k", path), "1");
    WriteIni("d", "k", "2", path);
    EXPECT_EQ(ReadIni("d", "k", path), "2");
    // Rewritten in place by someone else, same size, at once.
    folder.Write("settings.ini", "[d]\nk=3\n");
    EXPECT_EQ(ReadIni("d", "k", path), "3");
    // The byte overload of WriteTextFile must also be noticed by the next read.
    WriteTextFile(path, QByteArray("[d]\nk=4\n"));
    EXPECT_EQ(ReadIniShort("d", "k", path), "4");
    // Once the file is removed, the default comes back instead of an earlier value.
    QFile::remove(path);
    EXPECT_EQ(ReadIni("d", "k", path, "gone"), "gone");
}

TEST_F(IniTest, ReadSeesChangesThatCoarseTimeStampsHide) {
    // On a file system with 2-second time stamps, a rewrite of the same size
    // in the same inode leaves every stamp as it was.
    SetTimeStampStepForTesting(2'000'000'000);
    const QString path = folder.Write("settings.ini", "[d]\nk=1\n");
    EXPECT_EQ(ReadIni("d", "k", path), "1");
    for (const char* value : {"2", "3", "4"}) {
        folder.Write("settings.ini", QByteArray("[d]\nk=") + value + "\n");
        EXPECT_EQ(ReadIni("d", "k", path), value);
    }
    // Reset by hand because TearDown does not restore the step; EXPECT failures do not stop the
    // test, so this line is always reached.
    SetTimeStampStepForTesting(0);
}

TEST_F(IniTest, FailedWriteLeavesTheOldFileAsItWas) {
    const QByteArray original = "; keep\r\n[default]\r\nLastUsedPath=/old\r\n";
    struct Case {
        const char* name;
        const char* value;
        bool injectFault;
    };
    const Case cases[] = {
        {"disk full half-way", "/new", true},
        {"line break in the value would add entries", "/x\n[default]\nfirst=0", false},
        {"carriage return in the value", "/x\rfirst=0", false},
    };
    for (const auto& c : cases) {
        const QString path = folder.Write("settings.ini", original);
        // The hook makes the write fail only in the disk-full case. The other two fail because the
        // value holds a CR or an LF, which would add lines to the file.
        SetWriteFaultForTesting([&](const QString&) { return c.injectFault; });
        // 0 means the write failed. In every case the file must stay byte for byte as it was, no
        // temporary file may remain, and the old value must still read back.
        EXPECT_EQ(WriteIni("default", "LastUsedPath", c.value, path), 0) << c.name;
        EXPECT_EQ(ScratchFolder::Read(path), original) << c.name;
        EXPECT_EQ(folder.Entries(), QStringList{"settings.ini"}) << c.name << ": leftovers";
        EXPECT_EQ(ReadIni("default", "LastUsedPath", path), "/old") << c.name;
    }
}

TEST_F(IniTest, WriteFailsWhereNoFileCanBe) {
    const QString file = folder.Write("plain", "x");
    // A path below a regular file cannot exist, and the file above it must stay untouched.
    EXPECT_EQ(WriteIni("d", "k", "v", file + "/settings.ini"), 0);
    EXPECT_EQ(ScratchFolder::Read(file), "x");
    const QString aFolder = folder.MakeFolder("folder.ini");
    EXPECT_EQ(WriteIni("d", "k", "v", aFolder), 0);
    EXPECT_EQ(WriteIni("d", "k", "v", QString()), 0);
    // An empty section or an empty key is refused before anything is created, which the next check
    // confirms.
    EXPECT_EQ(WriteIni("", "k", "v", folder.PathOf("x.ini")), 0);
    EXPECT_EQ(WriteIni("d", "", "v", folder.PathOf("x.ini")), 0);
    EXPECT_FALSE(QFile::exists(folder.PathOf("x.ini")));
}

TEST_F(IniTest, WriteKeepsTheFileBehindALinkAndItsPermissions) {
    const QString target = folder.Write("real.ini", "[d]\nk=1\n");
    const auto privateFile = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(target, privateFile));
    const QString link = folder.PathOf("link.ini");
    ASSERT_TRUE(QFile::link(target, link));
    // Written through a symbolic link. The target gets the new content while the link stays a link
    // with the target's owner-only permissions.
    EXPECT_EQ(WriteIni("d", "k", "2", link), 1);
    EXPECT_EQ(ScratchFolder::Read(target), "[d]\nk=2\n");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // Owner, group and others; the "user" bits only repeat the owner's.
    EXPECT_EQ(QFile::permissions(target) & QFileDevice::Permissions::fromInt(0x7077), privateFile);
}

TEST(CutAtNul, CutsBeforeTheFirstNul) {
    struct Case {
        const char* name;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"no NUL", "abc", "abc"},
        {"NUL inside", QString("ab") + QChar(u'\0') + "c" + QChar(u'\0'), "ab"},
        {"NUL first", QString(QChar(u'\0')) + "abc", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        QString text = c.text;
        // Cuts the string in place, before the first NUL; a string without a NUL is left whole.
        CutAtNul(text);
        EXPECT_EQ(text, c.expected) << c.name;
    }
}

TEST_F(IniTest, WriteTextFileWritesExactlyTheBytes) {
    const QString path = folder.PathOf("out.lng");
    // The QString overload encodes in the system code page, giving the same bytes as kChineseGbk.
    WriteTextFile(path, kChinese + "\r\nx");
    EXPECT_EQ(ScratchFolder::Read(path), kChineseGbk + "\r\nx");
    // Samples carry their own encoding.
    WriteTextFile(path, kChineseBig5);
    EXPECT_EQ(ScratchFolder::Read(path), kChineseBig5);
    // An empty QString gives an empty file, not a missing one.
    WriteTextFile(path, QString());
    EXPECT_EQ(ScratchFolder::Read(path), QByteArray());
    EXPECT_EQ(folder.Entries(), QStringList{"out.lng"});
}

TEST_F(IniTest, WriteTextFileReplacesAReadOnlyFile) {
    const QString path = folder.Write("ro.ini", "old");
    // Return codes 10 to 12 tell setup failures apart from the write itself.
    BoundedChild child([&] {
        if (!BecomeOrdinaryUser(folder)) return 10;
        if (::chmod(QFile::encodeName(path).constData(), 0440) != 0) return 11;
        // Confirms the file really cannot be written, so the check is not skipped by root rights.
        if (::access(QFile::encodeName(path).constData(), W_OK) == 0) return 12;
        // Must still replace the contents although the file itself is read-only; the folder, owned
        // by the same user, stays writable.
        WriteTextFile(path, QString("new"));
        return 0;
    });
    ASSERT_EQ(child.Wait(BoundedChild::Clock::now() + 20s), 0);
    EXPECT_EQ(ScratchFolder::Read(path), "new");
    EXPECT_EQ(folder.Entries(), QStringList{"ro.ini"});
}

// An existing settings file that cannot be read must not be replaced by a
// new one holding nothing but the written entry. Catches: the refusal of
// unreadable files left out of WriteIni.
TEST_F(IniTest, WriteRefusesAnExistingFileItCannotRead) {
    const QByteArray original = "[default]\r\nLastUsedPath=/old\r\nfirst=1\r\n";
    const QString path = folder.Write("settings.ini", original);
    BoundedChild child([&] {
        if (!BecomeOrdinaryUser(folder)) return 10;
        // 0200 leaves the file writable but not readable.
        if (::chmod(QFile::encodeName(path).constData(), 0200) != 0) return 11;
        if (::access(QFile::encodeName(path).constData(), R_OK) == 0) return 12;
        // WriteIni must refuse with 0 instead of writing a file that holds only the new entry.
        return WriteIni("default", "showtip", "0", path) == 0 ? 0 : 13;
    });
    EXPECT_EQ(child.Wait(BoundedChild::Clock::now() + 20s), 0);
    EXPECT_EQ(ScratchFolder::Read(path), original);
    EXPECT_EQ(folder.Entries(), QStringList{"settings.ini"});
}

TEST_F(IniTest, FailedWriteTextFileLeavesTheOldFile) {
    const QString path = folder.Write("keep.lng", "old contents");
    // Every write fails, so WriteTextFile must leave the old contents and no partial file.
    SetWriteFaultForTesting([](const QString&) { return true; });
    WriteTextFile(path, QString("new contents that never land"));
    EXPECT_EQ(ScratchFolder::Read(path), "old contents");
    EXPECT_EQ(folder.Entries(), QStringList{"keep.lng"});

    SetWriteFaultForTesting({});
    const QString file = folder.Write("plain", "x");
    WriteTextFile(file + "/below-a-file.lng", QString("x"));  // no crash, nothing written
    EXPECT_EQ(ScratchFolder::Read(file), "x");
}

TEST_F(IniTest, CreateDefaultIniMakesAnEmptyFile) {
    const QString path = folder.PathOf("quillon.ini");
    // A file that does not exist yet is created with no content.
    CreateDefaultIni(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(ScratchFolder::Read(path), QByteArray());
}

// What a file is, all of it: kind, link target, inode, size and a hash of
// the bytes of a plain file.
QByteArray Fingerprint(const QString& path) {
    // lstat describes a link itself, not what it points to, so swapping a link's target would
    // show.
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return "missing";
    QByteArray print = QByteArray::number(info.st_mode) + ' ' + QByteArray::number(info.st_ino) +
                       ' ' + QByteArray::number(qint64(info.st_size)) + ' ' +
                       QFile::encodeName(QFileInfo(path).symLinkTarget());
    // Only a regular file is hashed. Opening a FIFO would block here, and a device might never
    // reach its end.
    if (S_ISREG(info.st_mode)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            print += ' ' + hash.result().toHex();
        }
    }
    return print;
}

// Settings files that are not what they seem. Readers and writers run in a
// child with a time and a memory limit: a pipe once blocked them forever and
// a link to /dev/zero ran them out of memory.
TEST_F(IniTest, UnreadableSettingsFileGivesDefaultsAndKeepsEveryByte) {
    struct Case {
        const char* name;
        std::function<QString(ScratchFolder&)> make;
    };
    const Case cases[] = {
        {"pipe",
         [](ScratchFolder& f) {
             const QString path = f.PathOf("settings.ini");
             EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
             return path;
         }},
        {"link to a zero device",
         [](ScratchFolder& f) {
             // A device giving endless zero bytes, placed inside the scratch folder.
             const QString device = testing::PrivateZeroDevice(f.Path());
             EXPECT_FALSE(device.isEmpty());
             const QString path = f.PathOf("settings.ini");
             EXPECT_TRUE(QFile::link(device, path));
             return path;
         }},
        {"link to a pipe",
         [](ScratchFolder& f) {
             const QString pipe = f.PathOf("pipe");
             EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
             const QString path = f.PathOf("settings.ini");
             EXPECT_TRUE(QFile::link(pipe, path));
             return path;
         }},
        {"larger than the limit",
         [](ScratchFolder& f) {
             const QString path = f.Write("settings.ini", "[d]\r\nk=old\r\n");
             // One byte over the limit; the size is all that is tested here.
             EXPECT_TRUE(QFile::resize(path, kProfileSizeLimit + 1));
             return path;
         }},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const QString path = c.make(scratch);
        // Taken before the child runs, so any change the reader or the writers make shows in the
        // comparison.
        const QByteArray before = Fingerprint(path);
        const QStringList entries = scratch.Entries();
        BoundedChild child([&] {
            // A 1 GiB address-space cap turns an endless read into an allocation failure in the
            // child.
            const rlimit memory{1024 * 1024 * 1024, 1024 * 1024 * 1024};
            setrlimit(RLIMIT_AS, &memory);
            if (ReadIni("d", "k", path, "default") != "default") return 1;
            if (ReadIniShort("d", "k", path, "default") != "default") return 2;
            if (WriteIni("d", "k", "new", path) != 0) return 3;
            // Not checked by its return value. The fingerprint afterwards must show that this
            // write changed nothing either.
            WriteTextFile(path, QByteArray("[d]\r\nk=new\r\n"));
            return 0;
        });
        EXPECT_EQ(child.Wait(BoundedChild::Clock::now() + 20s), 0) << c.name;
        // Compared as std::string so that a mismatch prints both fingerprints.
        EXPECT_EQ(Fingerprint(path).toStdString(), before.toStdString()) << c.name;
        EXPECT_EQ(scratch.Entries(), entries) << c.name << ": leftovers";
    }
}

TEST_F(IniTest, FileOfExactlyTheLimitIsRead) {
    const QString path = folder.Write("settings.ini", "[d]\r\nk=kept\r\n");
    ASSERT_TRUE(QFile::resize(path, kProfileSizeLimit));
    // A file of exactly kProfileSizeLimit bytes is still read, so the limit itself is allowed.
    EXPECT_EQ(ReadIni("d", "k", path, "default"), "kept");
}

// Two running copies writing settings at once, as two processes: each
// read-modify-write must see the other's entries.
TEST_F(IniTest, ConcurrentWritersKeepEveryEntry) {
    const QString path = folder.Write("settings.ini", "[default]\r\nfirst=0\r\n");
    constexpr int kKeysEach = 100;
    // Builds one writer per prefix. prefix is captured by value because the outer call's argument
    // is gone by the time the child runs.
    auto writer = [&](const char* prefix) {
        return [&, prefix] {
            for (int i = 0; i < kKeysEach; ++i) {
                const QString key = QLatin1String(prefix) + QString::number(i);
                // Each key is a separate read-modify-write, so an update lost to the other process
                // would drop keys.
                if (WriteIni("default", key, QString::number(i), path) != 1) return 1;
            }
            return 0;
        };
    };
    BoundedChild a(writer("a"));
    BoundedChild b(writer("b"));
    // One shared deadline, so both writers together must finish within 120 seconds.
    const auto deadline = BoundedChild::Clock::now() + 120s;
    EXPECT_EQ(a.Wait(deadline), 0);
    EXPECT_EQ(b.Wait(deadline), 0);

    QStringList lost;
    for (const char* prefix : {"a", "b"}) {
        for (int i = 0; i < kKeysEach; ++i) {
            const QString key = QLatin1String(prefix) + QString::number(i);
            // Lost keys are collected, so a failure lists every one of them rather than stopping
            // at the first.
            if (ReadIni("default", key, path) != QString::number(i)) lost.append(key);
        }
    }
    EXPECT_EQ(lost, QStringList());
    // The entry present before both writers started must survive too.
    EXPECT_EQ(ReadIni("default", "first", path), "0");
    // The lock file must be gone once both writers have finished.
    EXPECT_EQ(folder.Entries(), QStringList{"settings.ini"});
}

TEST_F(IniTest, LockLeftByADeadCopyDoesNotStopWrites) {
    const QString path = folder.Write("settings.ini", "[default]\r\n");
    BoundedChild dies([&] {
        // A QLockFile at path + ".lock", the lock name this test expects WriteIni to use.
        QLockFile lock(path + ".lock");
        if (!lock.lock()) return 1;
        // _exit skips destructors, so the lock file stays on disk with its holder gone; the return
        // after it is never reached.
        _exit(0);  // still holding it, as a copy killed in the middle of a write
        return 1;
    });
    ASSERT_EQ(dies.Wait(BoundedChild::Clock::now() + 20s), 0);
    ASSERT_TRUE(QFile::exists(path + ".lock"));
    // The write must get past a lock whose holder no longer runs, and the value must read back.
    EXPECT_EQ(WriteIni("default", "first", "0", path), 1);
    EXPECT_EQ(ReadIni("default", "first", path), "0");
}

}  // namespace
}  // namespace quillon
