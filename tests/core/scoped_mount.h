#pragma once

#include <sys/mount.h>

#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

namespace quillon::testing {

// A mount (a tmpfs as a second file system, a bind mount) that stands for
// as long as the object lives and is detached however the test ends, a
// failed assertion included. Needs the right to mount (root); Error() says
// why it could not be made.
class ScopedMount {
  public:
    ScopedMount(const QString& source, const QString& target, const char* type,
                unsigned long flags = 0, const char* data = nullptr)
        : target_(QFile::encodeName(target)) {
        const QByteArray from = QFile::encodeName(source);
        if (::mount(from.constData(), target_.constData(), type, flags, data) == 0) {
            mounted_ = true;
        } else {
            error_ = QStringLiteral("mounting is not allowed here: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    ~ScopedMount() {
        if (mounted_) ::umount2(target_.constData(), MNT_DETACH);
    }
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    // Empty when the mount stands.
    const QString& Error() const { return error_; }

  private:
    QByteArray target_;
    bool mounted_ = false;
    QString error_;
};

}  // namespace quillon::testing
