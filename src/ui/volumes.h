#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace quillon {

// A mounted volume the drive list offers: its mount point, and the file
// system type that decides whether it is a real volume at all.
struct Volume {
    QString root;
    QString fileSystemType;
};

// Where the drive list takes its volumes from: the machine's mount table,
// or a fixed list in tests.
using VolumeSource = std::function<std::vector<Volume>()>;

// The mounted, ready volumes of the machine, pseudo file systems left out,
// sorted by mount point.
std::vector<Volume> MountedVolumes();

// Whether a mount is a place for files rather than a kernel or runtime
// interface (proc, sysfs, cgroup, tmpfs below /run, and the like).
bool IsUserVolume(const Volume& volume);

// The root of the volume that holds the path: the longest mount point that
// is the path or one of its parents. Empty when none holds it.
QString VolumeRootOf(const std::vector<Volume>& volumes, const QString& path);

}  // namespace quillon
