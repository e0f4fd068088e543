#pragma once

#include <QComboBox>
#include <QHash>

#include "ui/volumes.h"

namespace quillon {

// The drive list: one entry per mounted volume, by mount point. It
// remembers the folder last shown on each volume, which is where choosing
// that volume again leads.
class DriveList : public QComboBox {
    Q_OBJECT
  public:
    explicit DriveList(QWidget* parent = nullptr);

    // Replaces where the volumes come from and reads them again.
    void SetVolumeSource(VolumeSource source);
    void RefreshVolumes();
    const std::vector<Volume>& Volumes() const { return volumes_; }

    // The folder that choosing a volume leads to: the folder last shown on
    // it, else its mount point.
    QString CurrentFolderOf(const QString& root) const;

    // Shows the volume that holds the folder and remembers the folder as
    // that volume's current one. Does not count as the user's choice.
    void ShowFolder(const QString& folder);

    QString CurrentRoot() const;

  Q_SIGNALS:
    // The user picked a volume; carries its root.
    void DriveChosen(const QString& root);

  protected:
    void showPopup() override;

  private:
    void ShowRoot(const QString& root);

    VolumeSource source_;
    std::vector<Volume> volumes_;
    QHash<QString, QString> lastFolder_;
};

}  // namespace quillon
