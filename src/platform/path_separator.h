#pragma once

#include <QChar>
#include <QString>

namespace quillon {

// The separator that joins folders and names on this platform. Every rule that
// is written with "\" for Windows uses it, so the same code runs on both.
inline QChar PathSeparator() {
#ifdef Q_OS_WIN
    return QLatin1Char('\\');
#else
    return QLatin1Char('/');
#endif
}

inline QString PathSeparatorText() {
    return QString(PathSeparator());
}

}  // namespace quillon
