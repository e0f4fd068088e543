/*
 * Builds a file's new name from its old one. The name is split at its last dot. One of three
 * builders, chosen by what to change, joins the new prefix, the counter text and the new suffix
 * with the kept parts according to the prefix and suffix modes. The result then loses its trailing
 * dots and blanks. The parts are views into oldName, which stays alive for the whole composition.
 */
#include "rename/naming/name_composition.h"

#include <QStringBuilder>

#include "rename/naming/counter.h"
#include "rename/naming/name_parts.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

QString WithoutPrefixText(QStringView prefix, const QString& newPrefix) {
    // Delete mode takes the new-prefix text out of the old prefix instead of adding it.
    return ReplaceAll(prefix.toString(), newPrefix, QString(), false);
}

QString WholeName(const NameParts& parts, const RenameOptions& options, const QString& counter) {
    const QString& np = options.newPrefix;
    QString head;
    switch (options.prefixMode) {
        case PrefixMode::Replace:
            // Worked for "report.txt" with new prefix "doc" and counter "03": replace gives
            // "doc03", before gives "doc03report", after gives "reportdoc03", each before the
            // suffix is added.
            head = np % counter;
            break;
        case PrefixMode::Before:
            head = np % counter % parts.prefix;
            break;
        case PrefixMode::After:
            head = parts.prefix % np % counter;
            break;
        case PrefixMode::Delete:
            head = WithoutPrefixText(parts.prefix, np) % counter;
            break;
    }
    // The dot is added even when the new suffix is empty, leaving a bare trailing dot that
    // ComposeNewName later drops.
    const QString dotSuffix = QLatin1Char('.') % options.newSuffix;
    switch (options.suffixMode) {
        case SuffixMode::Replace:
            return head % dotSuffix;
        case SuffixMode::Before:
            // Worked with head "doc03", suffix part ".txt" and new suffix "bak": replace gives
            // "doc03.bak", before gives "doc03.bak.txt", after gives "doc03.txt.bak".
            return head % dotSuffix % parts.suffixPart;
        case SuffixMode::After:
            break;
    }
    return head % parts.suffixPart % dotSuffix;
}

QString PrefixOnly(const QString& name, const NameParts& parts, const RenameOptions& options,
                   const QString& counter) {
    const QString& np = options.newPrefix;
    // With the increment box empty the counter shows only in the replace row.
    const bool given = IncrementGiven(options.incrementText);
    switch (options.prefixMode) {
        case PrefixMode::Replace:
            return np % counter % parts.suffixPart;
        case PrefixMode::Before:
            // Before keeps the whole old name, suffix included, behind the new prefix.
            return given ? QString(np % counter % name) : QString(np % name);
        case PrefixMode::After:
            return given ? QString(parts.prefix % np % counter % parts.suffixPart)
                         : QString(parts.prefix % np % parts.suffixPart);
        case PrefixMode::Delete:
            break;
    }
    // Delete mode never takes the counter here, whatever the increment box holds.
    return WithoutPrefixText(parts.prefix, np) % parts.suffixPart;
}

QString SuffixOnly(const QString& name, const NameParts& parts, const RenameOptions& options) {
    const QString dotSuffix = QLatin1Char('.') % options.newSuffix;
    switch (options.suffixMode) {
        case SuffixMode::Replace:
            // Worked for "a.tar.gz" with new suffix "zip": replace gives "a.tar.zip", before gives
            // "a.tar.zip.gz", after gives "a.tar.gz.zip". A dotless name has an empty suffix part,
            // so replace and before both give "name.zip".
            return parts.prefix % dotSuffix;
        case SuffixMode::Before:
            return parts.prefix % dotSuffix % parts.suffixPart;
        case SuffixMode::After:
            break;
    }
    return name % dotSuffix;
}

QString ComposeByTable(const QString& oldName, const RenameOptions& options,
                       const QString& counterText) {
    const NameParts parts = SplitName(oldName);
    switch (options.what) {
        case WhatToChange::Whole:
            return WholeName(parts, options, counterText);
        case WhatToChange::Prefix:
            return PrefixOnly(oldName, parts, options, counterText);
        case WhatToChange::Suffix:
            break;
    }
    return SuffixOnly(oldName, parts, options);
}

}  // namespace

QString ComposeNewName(const QString& oldName, const RenameOptions& options,
                       const QString& counterText) {
    // Worked: a composed "doc." becomes "doc"; a result made only of dots and blanks becomes
    // empty.
    return DropTrailingDotsAndBlanks(ComposeByTable(oldName, options, counterText));
}

}  // namespace quillon
