#pragma once

#include <sys/mount.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

namespace quillon::testing {

// A real read-only medium: `source` bind-mounted read-only at `target` for
// as long as the object lives, and detached however the test ends. Needs
// the right to mount (root); Error() says why the mount could not be made.
class ReadOnlyBindMount {
  public:
    ReadOnlyBindMount(const QString& source, const QString& target)
        : target_(QFile::encodeName(target)) {
        const QByteArray from = QFile::encodeName(source);
        if (::mount(from.constData(), target_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            error_ = Why("bind mount");
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, target_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY,
                    nullptr) != 0) {
            error_ = Why("read-only remount");
        }
    }
    ~ReadOnlyBindMount() {
        if (mounted_) ::umount2(target_.constData(), MNT_DETACH);
    }
    ReadOnlyBindMount(const ReadOnlyBindMount&) = delete;
    ReadOnlyBindMount& operator=(const ReadOnlyBindMount&) = delete;

    // Empty when the read-only mount stands.
    const QString& Error() const { return error_; }

  private:
    static QString Why(const char* step) {
        return QStringLiteral(
                   "no read-only bind mount here (%1: %2); run the tests as root to "
                   "cover read-only media for real")
            .arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
    }

    QByteArray target_;
    bool mounted_ = false;
    QString error_;
};

}  // namespace quillon::testing
