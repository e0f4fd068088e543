/*
 * Fills the combo box from a volume source, with each mount point as both text and item data. The
 * list is reread on each popup and on each change of source. Selections made by code run with
 * signals blocked, so only a user's pick emits DriveChosen.
 */
#include "ui/drive_list.h"

namespace quillon {

DriveList::DriveList(QWidget* parent) : QComboBox(parent), source_(MountedVolumes) {
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this](int position) {
        if (position >= 0 && position < count()) Q_EMIT DriveChosen(itemData(position).toString());
    });
    RefreshVolumes();
}

void DriveList::SetVolumeSource(VolumeSource source) {
    // An empty function falls back to the mounted volumes, so source_ can always be called.
    source_ = source ? std::move(source) : VolumeSource(MountedVolumes);
    RefreshVolumes();
}

void DriveList::RefreshVolumes() {
    // Read before the list is cleared, so the same volume stays shown if it is still mounted.
    const QString shown = CurrentRoot();
    volumes_ = source_();
    const QSignalBlocker quiet(this);
    clear();
    for (const Volume& volume : volumes_) addItem(volume.root, volume.root);
    ShowRoot(shown);
}

QString DriveList::CurrentFolderOf(const QString& root) const {
    return lastFolder_.value(root, root);
}

void DriveList::ShowFolder(const QString& folder) {
    const QString root = VolumeRootOf(volumes_, folder);
    if (root.isEmpty()) return;
    lastFolder_.insert(root, folder);
    ShowRoot(root);
}

QString DriveList::CurrentRoot() const {
    return currentData().toString();
}

void DriveList::showPopup() {
    // Media come and go while the program runs.
    RefreshVolumes();
    QComboBox::showPopup();
}

void DriveList::ShowRoot(const QString& root) {
    const int position = findData(root);
    if (position < 0) return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(position);
}

}  // namespace quillon
