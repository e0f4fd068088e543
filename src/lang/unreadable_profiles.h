#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The settings file and the current language file, those of them that are
// there but are not read: not a plain file (a pipe, a device, a link to
// one) or larger than kProfileSizeLimit. Their lookups answer defaults and
// settings writes leave them as they are, so the user is told once, at
// start-up.
QStringList UnreadableProfileFiles();

// What the start-up box says: the message on unreadable files, then one
// line per file. Taken from the built-in sample of the current language
// when the language file is itself one of them.
QString UnreadableProfilesNotice(const QStringList& files);

}  // namespace quillon
