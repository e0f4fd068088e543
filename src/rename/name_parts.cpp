#include "rename/name_parts.h"

namespace quillon {

NameParts SplitName(const QString& name) {
    // A plain backward scan: this runs for every file of a run.
    qsizetype dot = name.size() - 1;
    while (dot >= 0 && name[dot] != QLatin1Char('.')) --dot;
    if (dot < 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

}  // namespace quillon
