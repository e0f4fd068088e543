#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace quillon::testing {

// A small FAT or exFAT disk image mounted through FUSE, as a desktop mounts
// a memory card: FAT with fusefat on the image file, exFAT with
// mount.exfat-fuse on a loop device. Unmounted (lazily, so a busy mount
// never holds the test up) and detached however the test ends. Error() says
// why there is no mount, for a skip message.
class FatImage {
  public:
    enum class Kind { Fat, Exfat };

    explicit FatImage(Kind kind) : kind_(kind) {
        if (!folder_.isValid()) {
            error_ = QStringLiteral("no temporary folder");
            return;
        }
        if (!Usable("/dev/fuse")) {
            error_ = QStringLiteral("/dev/fuse cannot be opened (no FUSE here)");
            return;
        }
        const QString image = folder_.filePath(QStringLiteral("card.img"));
        mountPoint_ = folder_.filePath(QStringLiteral("card"));
        if (!QFile(image).open(QIODevice::WriteOnly) || !QFile::resize(image, 16 << 20) ||
            !QDir().mkpath(mountPoint_)) {
            error_ = QStringLiteral("cannot make the image file");
            return;
        }
        if (kind_ == Kind::Fat) {
            if (!Run("mkfs.vfat", {image}) || !Run("fusefat", {"-o", "rw+", image, mountPoint_}))
                return;
        } else {
            if (!Usable("/dev/loop-control")) {
                error_ =
                    QStringLiteral("/dev/loop-control cannot be opened (no loop devices here)");
                return;
            }
            QString device;
            if (!Run("mkfs.exfat", {image}) || !Run("losetup", {"-f", "--show", image}, &device))
                return;
            loopDevice_ = device.trimmed();
            if (!Run("mount.exfat-fuse", {loopDevice_, mountPoint_})) return;
        }
        mounted_ = true;
    }
    ~FatImage() {
        if (mounted_) ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
        // A device still in use is detached when its last user lets go.
        if (!loopDevice_.isEmpty()) Run("losetup", {"-d", loopDevice_});
    }
    FatImage(const FatImage&) = delete;
    FatImage& operator=(const FatImage&) = delete;

    // Empty when the image is mounted at Path().
    QString Error() const {
        if (error_.isEmpty()) return {};
        return QStringLiteral(
                   "no %1 image mounted through FUSE: %2 (needs root, /dev/fuse%3 and "
                   "the packages of scripts/deps)")
            .arg(kind_ == Kind::Fat ? QStringLiteral("FAT") : QStringLiteral("exFAT"), error_,
                 kind_ == Kind::Fat ? QString() : QStringLiteral(", loop devices"));
    }
    QString Path(const QString& relative = {}) const {
        return relative.isEmpty() ? mountPoint_ : mountPoint_ + QLatin1Char('/') + relative;
    }

  private:
    static bool Usable(const char* device) {
        const int fd = ::open(device, O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    // One tool, with a time limit; a FUSE program returns once its mount
    // stands and leaves its file system running in the background.
    bool Run(const QString& tool, const QStringList& arguments, QString* out = nullptr) {
        const QString program =
            QStandardPaths::findExecutable(tool).isEmpty()
                ? QStandardPaths::findExecutable(tool, {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
                : QStandardPaths::findExecutable(tool);
        if (program.isEmpty()) {
            error_ = QStringLiteral("%1 is not installed").arg(tool);
            return false;
        }
        QProcess process;
        if (!out) process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments);
        const bool finished = process.waitForFinished(20000);
        if (!finished) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            error_ =
                QStringLiteral("%1 failed: %2")
                    .arg(tool,
                         finished ? QString::fromLocal8Bit(process.readAllStandardError()).trimmed()
                                  : QStringLiteral("no answer in 20 seconds"));
            return false;
        }
        if (out) *out = QString::fromLocal8Bit(process.readAllStandardOutput());
        return true;
    }

    Kind kind_;
    QTemporaryDir folder_;
    QString mountPoint_;
    QString loopDevice_;
    bool mounted_ = false;
    QString error_;
};

}  // namespace quillon::testing
