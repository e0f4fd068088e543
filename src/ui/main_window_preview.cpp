// The click handlers of the rename option groups: they keep the option
// frames and boxes consistent and redraw the preview field.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "ui/main_window.h"

namespace quillon {

namespace {

constexpr int kDeleteExampleMessage = 8;

int CheckedIndex(const auto& buttons) {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        if (buttons[i]->isChecked()) return i;
    }
    return -1;
}

}  // namespace

void MainWindow::WirePreview() {
    // A button's handler runs when it becomes the chosen one, whether the
    // user clicked it or the program chose it.
    auto wire = [this](const auto& buttons, void (MainWindow::*handler)(int)) {
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
            connect(buttons[i], &QRadioButton::toggled, this, [this, handler, i](bool chosen) {
                if (chosen) (this->*handler)(i);
            });
        }
    };
    wire(ui_.Option1, &MainWindow::OnOption1Click);
    wire(ui_.Option2, &MainWindow::OnOption2Click);
    wire(ui_.Option3, &MainWindow::OnOption3Click);
    connect(ui_.ChkNoCounter, &QCheckBox::toggled, this, [this] { OnChkNoCounterClick(); });
    connect(ui_.Text6, &QLineEdit::textChanged, this, [this] { OnText6Change(); });
}

PreviewControls MainWindow::ReadPreviewControls() const {
    PreviewControls c;
    c.whatToChange = CheckedIndex(ui_.Option1);
    c.prefixFrameEnabled = OwnEnabled(ui_.Frame15);
    c.suffixFrameEnabled = OwnEnabled(ui_.Frame16);
    c.newPrefix = ui_.Txtnewprefix->text();
    c.newSuffix = ui_.TxtNewpostfix->text();
    c.increment = ui_.TxtIncrement->text();
    c.incrementEnabled = OwnEnabled(ui_.TxtIncrement);
    c.noCounterTicked = ui_.ChkNoCounter->isChecked();
    c.noCounterEnabled = OwnEnabled(ui_.ChkNoCounter);
    c.previewPrefix = preview_.previewPrefix;
    c.previewSuffix = preview_.previewSuffix;
    return c;
}

void MainWindow::WritePreviewControls(const PreviewControls& c) {
    ui_.Frame15->setEnabled(c.prefixFrameEnabled);
    ui_.Frame16->setEnabled(c.suffixFrameEnabled);
    ui_.Txtnewprefix->setText(c.newPrefix);
    ui_.TxtNewpostfix->setText(c.newSuffix);
    ui_.TxtIncrement->setText(c.increment);
    ui_.TxtIncrement->setEnabled(c.incrementEnabled);
    {
        // The handlers already did what unticking the box does.
        const QSignalBlocker quiet(ui_.ChkNoCounter);
        ui_.ChkNoCounter->setChecked(c.noCounterTicked);
    }
    ui_.ChkNoCounter->setEnabled(c.noCounterEnabled);
    preview_.previewPrefix = c.previewPrefix;
    preview_.previewSuffix = c.previewSuffix;
    ui_.Text6->setText(PreviewDisplayText(c));
}

void MainWindow::OnOption1Click(int index) {
    WritePreviewControls(ChooseWhatToChange(ReadPreviewControls(), index));
}

void MainWindow::OnOption2Click(int index) {
    const QString example = messages_ ? messages_(kDeleteExampleMessage) : QString();
    WritePreviewControls(ChoosePrefixMode(ReadPreviewControls(), index, example));
}

void MainWindow::OnOption3Click(int index) {
    WritePreviewControls(ChooseSuffixMode(ReadPreviewControls(), index));
}

void MainWindow::OnChkNoCounterClick() {
    WritePreviewControls(NoCounterChanged(ReadPreviewControls()));
}

void MainWindow::OnText6Change() {
    // Whatever is written into the field, it shows the two halves.
    const QString shown = PreviewDisplayText(preview_.previewPrefix, preview_.previewSuffix);
    if (ui_.Text6->text() != shown) ui_.Text6->setText(shown);
}

}  // namespace quillon
