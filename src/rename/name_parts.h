#pragma once

#include <QString>

namespace quillon {

// A file name cut at its last dot: the prefix is everything before it, the
// suffix part is the dot with what follows ("archive.tar.gz" gives
// "archive.tar" and ".gz"; ".profile" gives "" and ".profile"; a name without
// a dot is all prefix).
struct NameParts {
    QString prefix;
    QString suffixPart;
};

NameParts SplitName(const QString& name);

}  // namespace quillon
