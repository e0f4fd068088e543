/*
 * Lists the regular and hidden files of a folder whose names match any of the pattern's
 * semicolon-separated wildcards, without regard to case. The names come back sorted without regard
 * to case.
 */
#include "ui/file_listing.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

namespace quillon {

QStringList ListMatchingFiles(const QString& folder, const QString& pattern) {
    if (folder.isEmpty()) return {};
    std::vector<QRegularExpression> items;
    bool everything = false;
    // Empty pieces such as the gap in "*.txt;;*.doc" are dropped. A pattern with no pieces left
    // matches nothing, because any_of over no items is false.
    for (const QString& item : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // "*.*" takes every file, even a name without a dot, which its wildcard form alone would
        // not match.
        if (item == QLatin1String("*.*")) everything = true;
        items.emplace_back(QRegularExpression::wildcardToRegularExpression(
                               item, QRegularExpression::NonPathWildcardConversion),
                           QRegularExpression::CaseInsensitiveOption);
    }
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const bool match = everything || std::any_of(items.begin(), items.end(), [&](auto& re) {
                               return re.match(name).hasMatch();
                           });
        if (match) names.append(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

}  // namespace quillon
