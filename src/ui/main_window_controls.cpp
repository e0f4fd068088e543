// The main window's controls, declared once each, in the window's own
// order: widget, place and size in twips, caption, tooltip and defaults.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>

#include "ui/drive_list.h"
#include "ui/elided_path_label.h"
#include "ui/file_list.h"
#include "ui/folder_list_box.h"
#include "ui/main_window.h"
#include "ui/program_pictures.h"
#include "ui/twips.h"

namespace quillon {

namespace {

// Reads a narrow literal as UTF-8, so the Chinese captions written in this source become proper
// QStrings.
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Each of the four designer values is converted from twips on its own. The rectangle is relative
// to the parent widget, so a control inside a frame is placed in the frame's own coordinates, not
// the window's.
void Place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                        TwipsToPixels(height));
}

// setPointSizeF keeps fractional sizes such as the 7.8 points used for Label8, which an integer
// point size would round off.
QFont DesignFont(const char* family, double points) {
    QFont font(QString::fromUtf8(family));
    font.setPointSizeF(points);
    return font;
}

// White while enabled; a disabled box keeps the style's greyed look, so
// that it can be told from one that takes input.
void WhiteBackground(QWidget* widget) {
    // Starts from the widget's current palette, so only the Base role changes and every other role
    // stays as the style set it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, QPalette::Base, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    widget->setPalette(palette);
}

// Used for the three entry boxes and the preview field. The box is owned by its parent, so it is
// deleted along with that frame or window.
QLineEdit* CentredTextBox(QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setAlignment(Qt::AlignCenter);
    WhiteBackground(box);
    return box;
}

// Captioned frames draw their caption on the border line, as the window was
// designed: the top row of controls sits just below the caption, which
// frames that put the caption above the border would crowd.
QStyle* CaptionOnBorderStyle() {
    // One style is shared by all captioned frames and created on the first call. If the style is
    // destroyed, the QPointer turns null and the next call creates a new one. Parenting it to qApp
    // keeps it alive until the application goes. If the "Windows" style cannot be created, null is
    // returned and CaptionedFrame leaves the frame's own style in place.
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        if (style != nullptr) style->setParent(qApp);
    }
    return style;
}

QGroupBox* CaptionedFrame(const QString& caption, QWidget* parent) {
    auto* frame = new QGroupBox(caption, parent);
    if (QStyle* style = CaptionOnBorderStyle()) frame->setStyle(style);
    return frame;
}

// A frame without border or caption: a container only.
class BorderlessFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    // Draws nothing, neither border nor caption. The child widgets still paint themselves, so only
    // the frame's own look disappears.
    void paintEvent(QPaintEvent* /*event*/) override {}
};

}  // namespace

// Single controls get their plain name as object name; array members get the name and index, e.g.
// "Option1(2)". An index of -1 means the control is not in an array. The same name and index go
// into controls_, with the onWindow flag, and to the language window, so both find the control by
// the same key.
void MainWindow::Declare(const QString& name, int index, ControlKind kind, QObject* object,
                         bool onWindow) {
    object->setObjectName(index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index));
    controls_.push_back({name, index, kind, object, onWindow});
    language_.AddControl(name, index, kind, object);
}

// client_ must exist before this runs: every control is parented either to it or to a frame inside
// it. Controls are declared in creation order, and that order is kept in controls_.
void MainWindow::BuildControls() {
    QWidget* w = client_;
    const QFont arial = DesignFont("Arial", 9);
    // The two lambdas differ only in the onWindow flag passed to Declare. Both set Arial 9 first,
    // so a setFont call made after them, as for Frame1 and Label8, replaces that font.
    auto onWindow = [&](const char* name, ControlKind kind, QWidget* widget, int index = -1) {
        widget->setFont(arial);
        Declare(QString::fromLatin1(name), index, kind, widget, true);
    };
    auto inFrame = [&](const char* name, ControlKind kind, QWidget* widget, int index = -1) {
        widget->setFont(arial);
        Declare(QString::fromLatin1(name), index, kind, widget, false);
    };

    ui_.ChkRenSubdirs2 = new QCheckBox(Utf8("包括所有子目录"), w);
    Place(ui_.ChkRenSubdirs2, 5400, 4560, 1812, 252);
    onWindow("ChkRenSubdirs2", ControlKind::CheckBox, ui_.ChkRenSubdirs2);

    // A frame 35 twips wide, drawn as a thin vertical rule.
    ui_.Frame2 = new QGroupBox(QStringLiteral("Frame2"), w);
    // The top edge of -120 starts the rule above the client area, so its upper end is hidden.
    Place(ui_.Frame2, 240, -120, 35, 5388);
    onWindow("Frame2", ControlKind::Frame, ui_.Frame2);

    // A plain container for the drive, folder, file and pattern controls. The 宋体 font set after
    // onWindow replaces the Arial the lambda gave it.
    ui_.Frame1 = new BorderlessFrame(w);
    Place(ui_.Frame1, 360, 0, 4572, 4212);
    onWindow("Frame1", ControlKind::Frame, ui_.Frame1);
    ui_.Frame1->setFont(DesignFont("宋体", 9));
    QWidget* f1 = ui_.Frame1;

    // In Frame1's coordinates, the file list sits to the right of the folder list, at the same top
    // of 720.
    ui_.File3 = new FileList(f1);
    Place(ui_.File3, 2280, 720, 2052, 3336);
    WhiteBackground(ui_.File3);
    inFrame("File3", ControlKind::Other, ui_.File3);

    ui_.Dir3 = new FolderListBox(f1);
    Place(ui_.Dir3, 120, 720, 2052, 3264);
    WhiteBackground(ui_.Dir3);
    inFrame("Dir3", ControlKind::Other, ui_.Dir3);

    ui_.Drive3 = new DriveList(f1);
    Place(ui_.Drive3, 120, 360, 2052, 300);
    WhiteBackground(ui_.Drive3);
    inFrame("Drive3", ControlKind::Other, ui_.Drive3);

    ui_.Combo3 = new QComboBox(f1);
    // Editable, but with NoInsert, pressing Enter does not add the typed text to the drop-down
    // entries.
    ui_.Combo3->setEditable(true);
    ui_.Combo3->setInsertPolicy(QComboBox::NoInsert);
    // What the user types is the pattern: no entry completes it.
    ui_.Combo3->setCompleter(nullptr);
    Place(ui_.Combo3, 2280, 360, 2052, 300);
    WhiteBackground(ui_.Combo3);
    ui_.Combo3->setToolTip(Utf8("输入特定的组合可以只对您要求的文件类型改名，如: *.zip;*.exe"));
    inFrame("Combo3", ControlKind::ComboBox, ui_.Combo3);

    // An ElidedPathLabel is stored in a QLabel* field. Mouse tracking lets it receive mouse moves
    // without a button being held. The smaller 7.8-point font is set after inFrame, so it wins
    // over Arial 9.
    ui_.Label8 = new ElidedPathLabel(f1);
    ui_.Label8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui_.Label8->setMouseTracking(true);
    Place(ui_.Label8, 1080, 120, 3252, 252);
    inFrame("Label8", ControlKind::Label, ui_.Label8);
    ui_.Label8->setFont(DesignFont("Arial", 7.8));

    ui_.Label7 = new QLabel(Utf8("当前路径："), f1);
    Place(ui_.Label7, 120, 120, 852, 252);
    inFrame("Label7", ControlKind::Label, ui_.Label7);

    // The runs' work list; never shown.
    ui_.List2 = new QListWidget(w);
    // It is given a place and declared like every other control, although it stays hidden.
    Place(ui_.List2, 5160, 5040, 1452, 252);
    ui_.List2->setVisible(false);
    onWindow("List2", ControlKind::Other, ui_.List2);

    ui_.Frame17 = CaptionedFrame(Utf8("特殊功能："), w);
    Place(ui_.Frame17, 480, 4320, 4452, 1020);
    onWindow("Frame17", ControlKind::Frame, ui_.Frame17);
    QWidget* f17 = ui_.Frame17;

    ui_.Combo5 = new QComboBox(f17);
    // Not editable: the user can only choose one of the listed entries.
    ui_.Combo5->setEditable(false);
    Place(ui_.Combo5, 240, 240, 3012, 300);
    WhiteBackground(ui_.Combo5);
    inFrame("Combo5", ControlKind::ComboBox, ui_.Combo5);

    ui_.CmdFormatName = new QPushButton(Utf8("格式化文件名"), f17);
    Place(ui_.CmdFormatName, 2640, 600, 1572, 352);
    inFrame("CmdFormatName", ControlKind::CommandButton, ui_.CmdFormatName);

    ui_.ChkRenSubdirs = new QCheckBox(Utf8("包括子目录"), f17);
    Place(ui_.ChkRenSubdirs, 480, 600, 1572, 252);
    inFrame("ChkRenSubdirs", ControlKind::CheckBox, ui_.ChkRenSubdirs);

    ui_.CmdRenamer = new QPushButton(Utf8("开始改名"), w);
    Place(ui_.CmdRenamer, 7440, 4800, 1812, 372);
    ui_.CmdRenamer->setToolTip(Utf8("慎之！"));
    onWindow("CmdRenamer", ControlKind::CommandButton, ui_.CmdRenamer);

    ui_.Frame14 = CaptionedFrame(Utf8("准备改什么?"), w);
    Place(ui_.Frame14, 5040, 0, 4092, 852);
    onWindow("Frame14", ControlKind::Frame, ui_.Frame14);
    QWidget* f14 = ui_.Frame14;

    // The three options share Frame14 as parent, and Qt's auto-exclusive radio buttons make them
    // one group. Option1(1) starts as the chosen one.
    ui_.Option1[0] = new QRadioButton(Utf8("只修改前缀"), f14);
    Place(ui_.Option1[0], 120, 240, 1812, 180);
    inFrame("Option1", ControlKind::OptionButton, ui_.Option1[0], 0);
    ui_.Option1[1] = new QRadioButton(Utf8("只修改后缀"), f14);
    Place(ui_.Option1[1], 2160, 240, 1572, 192);
    ui_.Option1[1]->setChecked(true);
    inFrame("Option1", ControlKind::OptionButton, ui_.Option1[1], 1);
    ui_.Option1[2] = new QRadioButton(Utf8("修改全部文件名"), f14);
    Place(ui_.Option1[2], 120, 504, 1812, 276);
    ui_.Option1[2]->setToolTip(Utf8("同时修改文件名的前后缀"));
    inFrame("Option1", ControlKind::OptionButton, ui_.Option1[2], 2);

    ui_.Check4 = new QCheckBox(Utf8("备份原文件"), f14);
    Place(ui_.Check4, 2160, 480, 1452, 312);
    ui_.Check4->setToolTip(Utf8("备份原文件以便安全恢复原来的文件名"));
    inFrame("Check4", ControlKind::CheckBox, ui_.Check4);

    ui_.Frame15 = CaptionedFrame(Utf8("修改前缀"), w);
    Place(ui_.Frame15, 5040, 960, 4092, 1692);
    // Frame15 starts disabled, which disables all of its children with it, while Option1(1) is the
    // chosen option.
    ui_.Frame15->setEnabled(false);
    onWindow("Frame15", ControlKind::Frame, ui_.Frame15);
    QWidget* f15 = ui_.Frame15;

    ui_.Txtnewprefix = CentredTextBox(f15);
    Place(ui_.Txtnewprefix, 1320, 240, 2052, 264);
    inFrame("Txtnewprefix", ControlKind::TextBox, ui_.Txtnewprefix);

    ui_.TxtIncrement = CentredTextBox(f15);
    // Limits the counter increment to two characters. No validator is set here.
    ui_.TxtIncrement->setMaxLength(2);
    Place(ui_.TxtIncrement, 1680, 600, 612, 264);
    inFrame("TxtIncrement", ControlKind::TextBox, ui_.TxtIncrement);

    // Option2 is created out of index order (2, 1, 0, then 3). The array slot and the declared
    // index follow the language-file numbering, not creation order, and Tab order comes from
    // TabOrder. All four options share Frame15, so they form one exclusive group even though
    // ChkNoCounter is created between them.
    ui_.Option2[2] = new QRadioButton(Utf8("在原前缀之后"), f15);
    Place(ui_.Option2[2], 120, 1200, 1452, 288);
    ui_.Option2[2]->setToolTip(Utf8("把新前缀放在原来的前缀之后"));
    inFrame("Option2", ControlKind::OptionButton, ui_.Option2[2], 2);
    ui_.Option2[1] = new QRadioButton(Utf8("在原前缀之前"), f15);
    Place(ui_.Option2[1], 1680, 960, 2292, 288);
    ui_.Option2[1]->setChecked(true);
    ui_.Option2[1]->setToolTip(Utf8("把新前缀放在原来的前缀之前"));
    inFrame("Option2", ControlKind::OptionButton, ui_.Option2[1], 1);
    ui_.Option2[0] = new QRadioButton(Utf8("替换原前缀"), f15);
    Place(ui_.Option2[0], 120, 960, 1572, 252);
    ui_.Option2[0]->setToolTip(Utf8("用新前缀完全替换掉原来的前缀"));
    inFrame("Option2", ControlKind::OptionButton, ui_.Option2[0], 0);

    ui_.ChkNoCounter = new QCheckBox(Utf8("无计数器"), f15);
    Place(ui_.ChkNoCounter, 2520, 600, 1452, 300);
    inFrame("ChkNoCounter", ControlKind::CheckBox, ui_.ChkNoCounter);

    ui_.Option2[3] = new QRadioButton(Utf8("删除原前缀中的相同字符"), f15);
    Place(ui_.Option2[3], 1680, 1200, 2292, 372);
    ui_.Option2[3]->setToolTip(Utf8("如果原前缀中包括新前缀的字符内容则删除这些字符"));
    inFrame("Option2", ControlKind::OptionButton, ui_.Option2[3], 3);

    ui_.Label11 = new QLabel(Utf8("新前缀:"), f15);
    Place(ui_.Label11, 360, 240, 852, 252);
    inFrame("Label11", ControlKind::Label, ui_.Label11);
    ui_.Label15 = new QLabel(Utf8("计数器递增值:"), f15);
    Place(ui_.Label15, 240, 600, 1332, 252);
    inFrame("Label15", ControlKind::Label, ui_.Label15);

    ui_.Frame16 = CaptionedFrame(Utf8("修改后缀"), w);
    Place(ui_.Frame16, 5040, 2760, 4092, 1212);
    onWindow("Frame16", ControlKind::Frame, ui_.Frame16);
    QWidget* f16 = ui_.Frame16;

    ui_.TxtNewpostfix = CentredTextBox(f16);
    Place(ui_.TxtNewpostfix, 1320, 240, 2292, 264);
    inFrame("TxtNewpostfix", ControlKind::TextBox, ui_.TxtNewpostfix);

    // Like Option2, Option3 is created in reverse index order, and Option3(2) starts as the chosen
    // option.
    ui_.Option3[2] = new QRadioButton(Utf8("在原后缀之后"), f16);
    Place(ui_.Option3[2], 1800, 852, 2172, 288);
    ui_.Option3[2]->setChecked(true);
    ui_.Option3[2]->setToolTip(Utf8("把新后缀放在原来的后缀之后"));
    inFrame("Option3", ControlKind::OptionButton, ui_.Option3[2], 2);
    ui_.Option3[1] = new QRadioButton(Utf8("在原后缀之前"), f16);
    Place(ui_.Option3[1], 1800, 600, 2052, 288);
    ui_.Option3[1]->setToolTip(Utf8("把新后缀放在原来的后缀之前"));
    inFrame("Option3", ControlKind::OptionButton, ui_.Option3[1], 1);
    ui_.Option3[0] = new QRadioButton(Utf8("替换原后缀"), f16);
    Place(ui_.Option3[0], 360, 720, 1332, 288);
    ui_.Option3[0]->setToolTip(Utf8("用新后缀完全替换掉原来的后缀"));
    inFrame("Option3", ControlKind::OptionButton, ui_.Option3[0], 0);

    ui_.Label12 = new QLabel(Utf8("新后缀："), f16);
    Place(ui_.Label12, 360, 240, 852, 252);
    inFrame("Label12", ControlKind::Label, ui_.Label12);

    // The preview field: read-only, centred, blue on white.
    ui_.Text6 = CentredTextBox(w);
    // Read-only, so the user cannot type into it; the initial text is the sample file name shown
    // in Label16. Blue is set only for the Active and Inactive groups, so a disabled field keeps
    // the style's greyed text.
    ui_.Text6->setReadOnly(true);
    ui_.Text6->setText(QStringLiteral("Preview.html"));
    {
        QPalette palette = ui_.Text6->palette();
        palette.setColor(QPalette::Active, QPalette::Text, Qt::blue);
        palette.setColor(QPalette::Inactive, QPalette::Text, Qt::blue);
        ui_.Text6->setPalette(palette);
    }
    Place(ui_.Text6, 5400, 4200, 2964, 264);
    onWindow("Text6", ControlKind::TextBox, ui_.Text6);

    // Beside the sample: every file's new name, in the preview list.
    ui_.CmdPreview = new QPushButton(Utf8("全部"), w);
    Place(ui_.CmdPreview, 8412, 4184, 600, 296);
    ui_.CmdPreview->setToolTip(Utf8("列出每个文件改名后的新名字"));
    onWindow("CmdPreview", ControlKind::CommandButton, ui_.CmdPreview);

    ui_.Image1 = new QLabel(w);
    ui_.Image1->setScaledContents(true);
    // The pixmap is asked for at the pixel size of the 222 × 5340 twip box. setScaledContents
    // stretches it whenever the label is resized.
    ui_.Image1->setPixmap(DrawSideStrip(QSize(TwipsToPixels(222), TwipsToPixels(5340))));
    Place(ui_.Image1, 0, 0, 222, 5340);
    onWindow("Image1", ControlKind::Other, ui_.Image1);

    ui_.Label16 = new QLabel(Utf8("效果预览: 以\" Preview.html \"为例"), w);
    Place(ui_.Label16, 5520, 3960, 3132, 252);
    onWindow("Label16", ControlKind::Label, ui_.Label16);
}

}  // namespace quillon
