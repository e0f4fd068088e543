// A translator may name a language file in any letter case; the language
// is then the name in lower case, and every lookup must still reach the file
// that was picked.

#include <gtest/gtest.h>

#include "lang/language_choice.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "lang_test_support.h"

namespace quillon {
namespace {

using testing::FakeWindow;
using testing::LanguageFixture;

class TranslatorFile : public LanguageFixture {
  protected:
    // A French translation as a translator would name it.
    void WriteFrench() {
        QString text = QStringLiteral(
            "[Info]\nLanguage=Fran\u00e7ais\n[frmMain]\nfrmMain.Caption=Renommeur\n"
            "Label7.Caption=Dossier :\n[Message]\n9=Quitter vraiment ?\n");
        for (int n = msg::kFirstOperation; n <= msg::kLastOperation; ++n) {
            text += QStringLiteral("%1=Op\u00e9ration %1\n").arg(n);
        }
        text += QStringLiteral("[ToolTipText]\nfrmMain.CmdRenamer.ToolTipText=Attention !\n");
        WriteLanguageFile("French.lng", text);
    }

    // Picks the French entry of the Language menu.
    LanguagePick PickFrench() {
        const std::vector<LanguageMenuEntry> menu = BuildLanguageMenu();
        for (const LanguageMenuEntry& entry : menu) {
            if (entry.tag == QStringLiteral("french.lng")) return ClickLanguageEntry(entry.index);
        }
        ADD_FAILURE() << "French.lng is not listed";
        return {};
    }
};

TEST_F(TranslatorFile, PickedFileDrivesCaptionsMessagesListAndTooltips) {
    WriteFrench();
    FakeWindow main("frmMain");
    main.Add(ControlKind::Label, "Label7").caption = "old";
    main.Add(ControlKind::CommandButton, "CmdRenamer");

    const LanguagePick pick = PickFrench();

    EXPECT_EQ(Language().curLanguage, QStringLiteral("french"));
    EXPECT_EQ(main.title, QStringLiteral("Renommeur"));
    EXPECT_EQ(main.Get("Label7").caption, QStringLiteral("Dossier :"));
    EXPECT_EQ(GetMessage(msg::kQuitQuestion), QStringLiteral("Quitter vraiment ?"));
    ASSERT_EQ(pick.formatList.size(), msg::kOperationCount);
    EXPECT_EQ(pick.formatList.first(), QStringLiteral("Op\u00e9ration 10"));
    EXPECT_EQ(pick.formatList.last(), QStringLiteral("Op\u00e9ration 21"));

    Language().showToolTips = true;
    ApplyToolTips(main);
    EXPECT_EQ(main.Get("CmdRenamer").toolTip, QStringLiteral("Attention !"));

    EXPECT_EQ(CurrentLanguageFilePath(), LanguageFile("French.lng"));
    EXPECT_EQ(AboutLanguageFilePath(), LanguageFile("French.lng"));
    // No sample was written in place of a file that was there all along.
    EXPECT_EQ(LanguageFolderNames(), QStringList{"French.lng"});
}

TEST_F(TranslatorFile, StoredChoiceReachesTheFileAtTheNextStart) {
    WriteFrench();
    WriteIni("default", "languagedefault", "French.lng", IniFile());
    FakeWindow main("frmMain");
    main.Add(ControlKind::Label, "Label7").caption = "old";

    InitLanguageAndSettings();

    EXPECT_EQ(Language().curLanguage, QStringLiteral("french"));
    EXPECT_EQ(main.Get("Label7").caption, QStringLiteral("Dossier :"));
    EXPECT_EQ(GetMessage(msg::kQuitQuestion), QStringLiteral("Quitter vraiment ?"));
    EXPECT_EQ(FormatListEntries().first(), QStringLiteral("Op\u00e9ration 10"));
}

}  // namespace
}  // namespace quillon
