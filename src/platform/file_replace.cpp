/*
 * Writes a file's new contents through QSaveFile, which puts them in place only on commit. Tests
 * can make a chosen path fail half-way through the write.
 */
#include "platform/file_replace.h"

#include <QSaveFile>

namespace quillon {
namespace {

WriteFault& Fault() {
    static WriteFault fault;
    return fault;
}

}  // namespace

bool ReplaceFileContents(const QString& path, QByteArrayView bytes) {
    if (path.isEmpty()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // An injected fault writes half the bytes and then cancels, so commit is never reached and the
    // old file stays as it was.
    if (Fault() && Fault()(path)) {
        file.write(bytes.first(bytes.size() / 2).data(), bytes.size() / 2);
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void SetWriteFaultForTesting(WriteFault fault) {
    Fault() = std::move(fault);
}

}  // namespace quillon
