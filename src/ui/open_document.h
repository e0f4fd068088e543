#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace quillon {

class UserHost;

// Hands a target to the desktop's opener: true when the desktop took it.
using DocumentOpener = std::function<bool(const QString& target)>;

// Replaces the desktop opener (tests never start a browser or mail
// program); an empty opener restores the desktop's.
void SetDocumentOpener(DocumentOpener opener);

// Opens a file path, web address or "mailto:" address with the user's
// default program. When nothing can open it, the host shows a box saying so;
// the caller never sees a failure. There is no fallback program on this
// platform, so the desktop's refusal leads straight to that box.
void OpenDocument(const QString& target, UserHost& host);

// What the desktop is handed for a target: web, mail, ftp and file
// addresses as written; anything else is a local path, so a file name is
// never taken for another scheme or a command.
QUrl DocumentUrl(const QString& target);

// The text of that box: the target in double quotes on its own line.
QString OpenFailureText(const QString& target);

}  // namespace quillon
