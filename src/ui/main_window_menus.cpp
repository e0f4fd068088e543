// The main window's menu tree. Entry names are the keys language files use.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/main_window.h"

namespace quillon {

namespace {

QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Captions of the product entries; the language file names them all.
constexpr const char* kProductCaptions[] = {
    "云笺工坊（Orvalis）",       "青禾书签管家（Bookmarker）",     "青禾文本转换器（Texturn）",
    "青禾图片浏览器（Picsee）",  "青禾屏幕取色器（Colorpick）",    "青禾剪贴板记录器（Cliplog）",
    "青禾批量改名器 (Quillon) ", "青禾电子书制作器（Ebookmaker）", "更多.....",
};

}  // namespace

// The index is the entry count before the push. The first call, for "&Default", gets 0, and each
// later language gets the next number, declared as "mnuLangs(n)". mnuLanguage must already exist,
// which BuildMenus ensures before its first call.
QAction* MainWindow::AddLanguageEntry(const QString& caption) {
    auto* entry = new QAction(caption, ui_.mnuLanguage);
    entry->setCheckable(true);
    ui_.mnuLanguage->addAction(entry);
    const int index = static_cast<int>(ui_.mnuLangs.size());
    ui_.mnuLangs.push_back(entry);
    Declare(QStringLiteral("mnuLangs"), index, ControlKind::Menu, entry, false);
    return entry;
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    // What gets declared is the menu's menuAction, the entry on the bar, so enabling, hiding and
    // captions act on that entry. The QMenu itself then gets the same object name.
    auto menu = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        Declare(QString::fromLatin1(name), -1, ControlKind::Menu, m->menuAction(), false);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto entry = [&](QMenu* parent, const char* name, const QString& caption, int index = -1) {
        QAction* action = parent->addAction(caption);
        Declare(QString::fromLatin1(name), index, ControlKind::Menu, action, false);
        return action;
    };
    // Separators are declared under their own names too, so they count among the declared controls
    // like every other entry.
    auto separator = [&](QMenu* parent, const char* name) {
        QAction* line = parent->addSeparator();
        Declare(QString::fromLatin1(name), -1, ControlKind::Menu, line, false);
    };

    // The leading spaces are part of the caption as shown on the bar.
    ui_.mnuFile = menu("mnuFile", Utf8("   文件"));
    ui_.mnuPreview = entry(ui_.mnuFile, "mnuPreview", Utf8("预览改名结果"));
    ui_.mnuPreview->setShortcut(QKeySequence(Qt::Key_F5));
    // Enabled while a run's names can be restored (see ui/restore_names_window.h).
    ui_.mnuRestore = entry(ui_.mnuFile, "mnuRestore", Utf8("恢复上次改名前的文件名"));
    ui_.mnuRestore->setEnabled(false);
    separator(ui_.mnuFile, "mnuRestoreLine");
    ui_.mnuShowTip = entry(ui_.mnuFile, "mnuShowTip", Utf8("显示提示"));
    ui_.mnuShowTip->setCheckable(true);
    separator(ui_.mnuFile, "mnu8");
    ui_.mnuExit = entry(ui_.mnuFile, "mnuExit", Utf8("退出"));

    ui_.mnuSetup = menu("mnuSetup", Utf8("设置"));
    // The Setup menu is built and declared, but its bar entry is hidden.
    ui_.mnuSetup->menuAction()->setVisible(false);

    // A top-level entry without a submenu: clicking it acts at once.
    ui_.mnuQinghe = bar->addAction(Utf8("青禾软件"));
    Declare(QStringLiteral("mnuQinghe"), -1, ControlKind::Menu, ui_.mnuQinghe, false);

    // "&L" gives the Language menu an Alt+L mnemonic, since the other captions have no letters for
    // one.
    ui_.mnuLanguage = menu("mnuLanguage", QStringLiteral("Language(&L)"));
    AddLanguageEntry(QStringLiteral("&Default"));

    ui_.mnuHelp = menu("mnuHelp", Utf8("帮助"));
    ui_.mnuManual = entry(ui_.mnuHelp, "mnuManual", Utf8("使用帮助"));
    separator(ui_.mnuHelp, "mnu89");
    ui_.mnuOrvalis = entry(ui_.mnuHelp, "mnuOrvalis", Utf8("去“青禾软件”主页"));
    ui_.mnuLantai = entry(ui_.mnuHelp, "mnuLantai", Utf8("去“兰台书库”"));
    separator(ui_.mnuHelp, "mnu30");
    // Here the object name is set on the submenu itself, while Declare sets the same name on its
    // menuAction.
    ui_.mnuProducts = ui_.mnuHelp->addMenu(Utf8("“青禾软件”的软件产品（&Products）"));
    ui_.mnuProducts->setObjectName(QStringLiteral("mnuProducts"));
    Declare(QStringLiteral("mnuProducts"), -1, ControlKind::Menu, ui_.mnuProducts->menuAction(),
            false);
    // The loop runs mnuProduct.size(), nine times, one for each of the nine captions. Each entry
    // is declared as "mnuProduct(i)".
    for (int i = 0; i < static_cast<int>(ui_.mnuProduct.size()); ++i) {
        ui_.mnuProduct[i] = entry(ui_.mnuProducts, "mnuProduct", Utf8(kProductCaptions[i]), i);
    }
    separator(ui_.mnuHelp, "mnu90");
    ui_.mnuMail = entry(ui_.mnuHelp, "mnuMail", Utf8("给作者发MAIL"));
    separator(ui_.mnuHelp, "mnu01");
    ui_.mnuAbout = entry(ui_.mnuHelp, "mnuAbout", Utf8("关于"));
}

}  // namespace quillon
