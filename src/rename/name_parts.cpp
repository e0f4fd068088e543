#include "rename/name_parts.h"

#include "textutil/path_functions.h"

namespace quillon {

NameParts SplitName(const QString& name) {
    if (!name.contains(QLatin1Char('.'))) return {name, QString()};
    const QString suffixPart = QLatin1Char('.') + GetFileSuffix(name);
    return {name.left(name.size() - suffixPart.size()), suffixPart};
}

}  // namespace quillon
