#include "rename/naming/name_parts.h"

namespace quillon {

NameParts SplitName(const QString& name) {
    // A plain backward scan: this runs for every file of a run.
    qsizetype dot = name.size() - 1;
    while (dot >= 0 && name[dot] != QLatin1Char('.')) --dot;
    const QStringView whole(name);
    if (dot < 0) return {whole, QStringView()};
    return {whole.left(dot), whole.mid(dot)};
}

}  // namespace quillon
