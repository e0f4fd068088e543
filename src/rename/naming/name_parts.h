#pragma once

#include <QString>
#include <QStringView>

namespace quillon {

// A file name cut at its last dot: the prefix is everything before it, the
// suffix part is the dot with what follows ("archive.tar.gz" gives
// "archive.tar" and ".gz"; ".profile" gives "" and ".profile"; a name without
// a dot is all prefix). The parts are views into the name, which must outlive
// them: the split runs for every file of a run and copies nothing.
struct NameParts {
    QStringView prefix;
    QStringView suffixPart;
};

NameParts SplitName(const QString& name);
NameParts SplitName(QString&& name) = delete;  // the views would outlive it

}  // namespace quillon
