/*
 * Opens a target with the user's default program. The target is first made into a URL: web, mail,
 * ftp and file addresses are kept, and anything else becomes an absolute local path. A replaceable
 * opener does the actual opening, and any refusal is turned into a Stop box shown through the
 * host.
 */
#include "ui/open_document.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/user_host.h"

namespace quillon {

QUrl DocumentUrl(const QString& target) {
    // Tolerant: a mail text holds spaces and Chinese characters as they are,
    // and they are encoded here; "%0D%0A" and the like stay as written.
    const QUrl url(target, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                          scheme == QLatin1String("mailto") || scheme == QLatin1String("ftp") ||
                          scheme == QLatin1String("file"))) {
        return url;
    }
    // An invalid URL or any other scheme is resolved as a path. A relative name like "a.txt" is
    // resolved against the current working directory.
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

namespace {

bool DesktopOpen(const QString& target) {
    return QDesktopServices::openUrl(DocumentUrl(target));
}

DocumentOpener& Opener() {
    static DocumentOpener opener;
    return opener;
}

}  // namespace

void SetDocumentOpener(DocumentOpener opener) {
    Opener() = std::move(opener);
}

QString OpenFailureText(const QString& target) {
    return QStringLiteral("Can't find default program to open: \r\n\"") + target +
           QStringLiteral("\"\r\nYou have to open it manually!");
}

void OpenDocument(const QString& target, UserHost& host) {
    // An empty function means no replacement opener is set, so the desktop opens the target.
    const bool opened = Opener() ? Opener()(target) : DesktopOpen(target);
    if (!opened) {
        host.Ask(QStringLiteral("Sorry for inconvenience"), OpenFailureText(target), Buttons::Ok,
                 Icon::Stop);
    }
}

}  // namespace quillon
