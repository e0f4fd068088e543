/*
 * Lists the mounted volumes a user would browse, and finds the volume that holds a given path.
 * MountedVolumes takes Qt's list of mounts and drops any that are not valid or ready, are not
 * folders, or are rejected by IsUserVolume. It then sorts the rest by root and removes repeated
 * roots. VolumeRootOf picks the longest listed root that contains the path.
 */
#include "ui/volumes.h"

#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <algorithm>

#include "textutil/path_functions.h"

namespace quillon {

namespace {

// File system types that hold no user files; they are compared with the type in lower case.
const QSet<QString>& PseudoFileSystems() {
    static const QSet<QString> types = {
        QStringLiteral("proc"),        QStringLiteral("sysfs"),
        QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
        QStringLiteral("devpts"),      QStringLiteral("devtmpfs"),
        QStringLiteral("mqueue"),      QStringLiteral("debugfs"),
        QStringLiteral("tracefs"),     QStringLiteral("securityfs"),
        QStringLiteral("pstore"),      QStringLiteral("bpf"),
        QStringLiteral("configfs"),    QStringLiteral("fusectl"),
        QStringLiteral("hugetlbfs"),   QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"),
        QStringLiteral("nsfs"),        QStringLiteral("rpc_pipefs"),
        QStringLiteral("selinuxfs"),   QStringLiteral("ramfs"),
        QStringLiteral("squashfs"),    QStringLiteral("fuse.gvfsd-fuse"),
        QStringLiteral("fuse.portal"),
    };
    return types;
}

bool IsBelow(const QString& path, const QString& folder) {
    // True for the folder itself or for any path that starts with AddBackslash(folder); the
    // comparison is case-sensitive.
    return path == folder || path.startsWith(AddBackslash(folder));
}

}  // namespace

bool IsUserVolume(const Volume& volume) {
    const QString type = volume.fileSystemType.toLower();
    if (PseudoFileSystems().contains(type)) return false;
    for (const char* system : {"/proc", "/sys", "/dev"}) {
        if (IsBelow(volume.root, QLatin1String(system))) return false;
    }
    // Runtime folders are tmpfs; media mounted below /run/media are not.
    if (type == QLatin1String("tmpfs") && IsBelow(volume.root, QStringLiteral("/run"))) {
        return false;
    }
    return true;
}

std::vector<Volume> MountedVolumes() {
    std::vector<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady()) continue;
        Volume volume{storage.rootPath(), QString::fromLatin1(storage.fileSystemType())};
        // Containers bind single files (hosts, resolv.conf) as mounts.
        if (!QFileInfo(volume.root).isDir()) continue;
        if (IsUserVolume(volume)) volumes.push_back(volume);
    }
    // Sorting puts equal roots next to each other, so std::unique keeps only the first of them,
    // for example a folder mounted twice.
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.root < b.root; });
    volumes.erase(std::unique(volumes.begin(), volumes.end(),
                              [](const Volume& a, const Volume& b) { return a.root == b.root; }),
                  volumes.end());
    return volumes;
}

QString VolumeRootOf(const std::vector<Volume>& volumes, const QString& path) {
    QString best;
    for (const Volume& volume : volumes) {
        // "/" matches every path, and the longer root wins. Example: for /run/media/x/a.txt with
        // "/" and "/run/media/x" listed, the answer is "/run/media/x". The result is empty when
        // nothing matches.
        if (IsBelow(path, volume.root) || volume.root == QLatin1String("/")) {
            if (volume.root.size() > best.size()) best = volume.root;
        }
    }
    return best;
}

}  // namespace quillon
