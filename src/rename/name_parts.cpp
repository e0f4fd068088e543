#include "rename/name_parts.h"

namespace quillon {

NameParts SplitName(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

}  // namespace quillon
