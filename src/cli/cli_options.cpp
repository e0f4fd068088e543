/*
 * Turns command-line arguments into CliOptions for the command-line renamer and supplies its help
 * text. ParseArguments walks the arguments once. Options start with "--" and take their value
 * after "=" or from the next argument; Apply stores each value, checking named choices against the
 * small Named tables through SetChoice. Every other argument is collected as a folder. After the
 * walk, the parser checks how the options combine and that exactly one non-empty folder was given.
 * The first problem found ends parsing and is returned as the error text along with the options
 * read so far; an empty error means success.
 */
#include "cli/cli_options.h"

#include <optional>

namespace quillon::cli {
namespace {

// Pairs a command-line word with the enum value it selects.
template <typename Choice>
struct Named {
    const char* name;
    Choice value;
};

// Linear, exact and case-sensitive match of the text against the names; no match gives nullopt, so
// "Whole" does not pick WhatToChange::Whole.
template <typename Choice, size_t N>
std::optional<Choice> Pick(const Named<Choice> (&choices)[N], const QString& text) {
    for (const auto& choice : choices) {
        if (text == QLatin1String(choice.name)) return choice.value;
    }
    return std::nullopt;
}

// The names joined by "|" for error messages, e.g. "prefix|suffix|whole" for kWhat.
template <typename Choice, size_t N>
QString ChoiceList(const Named<Choice> (&choices)[N]) {
    QStringList names;
    for (const auto& choice : choices) names.append(QLatin1String(choice.name));
    return names.join(QLatin1Char('|'));
}

// These tables define the words each choice option accepts and the order in which ChoiceList
// reports them.
constexpr Named<WhatToChange> kWhat[] = {{"prefix", WhatToChange::Prefix},
                                         {"suffix", WhatToChange::Suffix},
                                         {"whole", WhatToChange::Whole}};
constexpr Named<PrefixMode> kPrefixModes[] = {{"replace", PrefixMode::Replace},
                                              {"before", PrefixMode::Before},
                                              {"after", PrefixMode::After},
                                              {"delete", PrefixMode::Delete}};
constexpr Named<SuffixMode> kSuffixModes[] = {
    {"replace", SuffixMode::Replace}, {"before", SuffixMode::Before}, {"after", SuffixMode::After}};
constexpr Named<OnError> kOnError[] = {{"continue", OnError::Continue}, {"stop", OnError::Stop}};

// Options that need a value; apart from --undo, any other option given a value is rejected in
// ParseArguments.
const QStringList kValueOptions = {
    QStringLiteral("--pattern"),     QStringLiteral("--what"),
    QStringLiteral("--prefix-mode"), QStringLiteral("--suffix-mode"),
    QStringLiteral("--new-prefix"),  QStringLiteral("--new-suffix"),
    QStringLiteral("--increment"),   QStringLiteral("--on-error"),
    QStringLiteral("--format"),      QStringLiteral("--journal-folder"),
    QStringLiteral("--output")};

// An unknown word returns an error text naming the option, the bad value and the allowed words,
// and leaves the target unchanged; an empty string means the value was set.
template <typename Choice, size_t N>
QString SetChoice(Choice* target, const Named<Choice> (&choices)[N], const QString& option,
                  const QString& value) {
    const std::optional<Choice> picked = Pick(choices, value);
    if (!picked) {
        return QStringLiteral("%1: unknown value \"%2\" (expected %3)")
            .arg(option, value, ChoiceList(choices));
    }
    *target = *picked;
    return {};
}

// Sets one value option and returns an error text, or an empty string when the value is accepted.
// Text options such as --pattern, --new-prefix and --journal-folder take any value, including the
// empty one.
QString Apply(CliOptions& options, const QString& option, const QString& value) {
    RenameOptions& rename = options.rename;
    if (option == QLatin1String("--pattern")) {
        options.pattern = value;
    } else if (option == QLatin1String("--what")) {
        return SetChoice(&rename.what, kWhat, option, value);
    } else if (option == QLatin1String("--prefix-mode")) {
        return SetChoice(&rename.prefixMode, kPrefixModes, option, value);
    } else if (option == QLatin1String("--suffix-mode")) {
        return SetChoice(&rename.suffixMode, kSuffixModes, option, value);
    } else if (option == QLatin1String("--new-prefix")) {
        rename.newPrefix = value;
    } else if (option == QLatin1String("--new-suffix")) {
        rename.newSuffix = value;
    } else if (option == QLatin1String("--increment")) {
        rename.incrementText = value;
    } else if (option == QLatin1String("--on-error")) {
        return SetChoice(&options.onError, kOnError, option, value);
    } else if (option == QLatin1String("--output")) {
        // --output is the only text option whose empty value is refused.
        if (value.isEmpty()) return QStringLiteral("--output: DIR is empty");
        options.output = value;
    } else if (option == QLatin1String("--journal-folder")) {
        options.journalFolder = value;
    } else if (option == QLatin1String("--format")) {
        // toInt must succeed and the number must lie in 0..11: "7" is kept, while "12", "-1" and
        // "abc" give the error. The field is written before the check, but the error ends parsing.
        bool number = false;
        options.format = value.toInt(&number);
        if (!number || options.format < 0 || options.format > 11) {
            return QStringLiteral("--format: expected a number from 0 to 11, got \"%1\"")
                .arg(value);
        }
    }
    return {};
}

}  // namespace

// Arguments are read in order, and the last value given for a repeated option wins.
ParsedArguments ParseArguments(const QStringList& arguments) {
    ParsedArguments parsed;
    CliOptions& options = parsed.options;
    QStringList folders;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Words that do not start with "--", and every word after "--", are folders. Before "--",
        // however, a word like "-x" is an unknown option, while a lone "-" is kept as a folder.
        if (optionsEnded || !argument.startsWith(QLatin1String("--"))) {
            if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
                parsed.error = QStringLiteral("unknown option \"%1\"").arg(argument);
                return parsed;
            }
            folders.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        QString name = argument;
        std::optional<QString> value;
        // Only an "=" after the first character splits the word: "--what=whole" gives the name
        // "--what" and the value "whole", and "--new-suffix=" gives an empty value.
        if (const qsizetype equals = argument.indexOf(QLatin1Char('=')); equals > 0) {
            name = argument.left(equals);
            value = argument.mid(equals + 1);
        }
        // --undo takes its journal only from "=" or from a following word that does not start with
        // "-": "--undo j1 --apply" sets j1, while "--undo --apply" leaves undoJournal unset.
        if (name == QLatin1String("--undo")) {
            options.undo = true;
            // The journal is optional: the next argument, when it is no option.
            if (!value && i + 1 < arguments.size() &&
                !arguments[i + 1].startsWith(QLatin1Char('-')))
                value = arguments[++i];
            if (value) options.undoJournal = *value;
            continue;
        }
        // A value option without "=" takes the next word whatever it looks like, so "--new-prefix
        // -x" sets the prefix to "-x"; at the end of the list, a missing value is an error.
        if (kValueOptions.contains(name)) {
            if (!value) {
                if (i + 1 >= arguments.size()) {
                    parsed.error = QStringLiteral("%1 needs a value").arg(name);
                    return parsed;
                }
                value = arguments[++i];
            }
            parsed.error = Apply(options, name, *value);
            if (!parsed.error.isEmpty()) return parsed;
            continue;
        }
        // Flag options accept no "=", so "--apply=1" is an error.
        if (value) {
            parsed.error = QStringLiteral("%1 takes no value").arg(name);
            return parsed;
        }
        if (name == QLatin1String("--no-counter")) {
            options.rename.noCounter = true;
        } else if (name == QLatin1String("--subfolders")) {
            options.rename.subfolders = true;
        } else if (name == QLatin1String("--dry-run")) {
            options.dryRun = true;
        } else if (name == QLatin1String("--hidden-folders")) {
            options.hiddenFolders = true;
        } else if (name == QLatin1String("--apply")) {
            options.apply = true;
        } else if (name == QLatin1String("--no-journal")) {
            options.noJournal = true;
        } else if (name == QLatin1String("--journals")) {
            options.listJournals = true;
        } else if (name == QLatin1String("--help")) {
            options.help = true;
        } else {
            parsed.error = QStringLiteral("unknown option \"%1\"").arg(name);
            return parsed;
        }
    }
    // With --help the combination and folder checks are skipped, so "--help" alone parses without
    // error.
    if (options.help) return parsed;
    if (options.apply && options.dryRun) {
        parsed.error = QStringLiteral("--apply and --dry-run contradict each other");
        return parsed;
    }
    // --undo and --journals each work alone: they exclude each other, take no folder and need
    // none.
    if (options.undo || options.listJournals) {
        if (options.undo && options.listJournals) {
            parsed.error = QStringLiteral("--undo and --journals go one at a time");
        } else if (!folders.isEmpty()) {
            parsed.error =
                QStringLiteral("%1 takes no FOLDER, got \"%2\"")
                    .arg(options.undo ? QStringLiteral("--undo") : QStringLiteral("--journals"),
                         folders.join("\", \""));
        }
        return parsed;
    }
    // Every other run needs exactly one non-empty folder; given two folders a and b, the error
    // reads: one FOLDER only, got "a", "b".
    if (folders.isEmpty()) {
        parsed.error = QStringLiteral("no FOLDER given");
    } else if (folders.size() > 1) {
        parsed.error = QStringLiteral("one FOLDER only, got \"%1\"").arg(folders.join("\", \""));
    } else if (folders.first().isEmpty()) {
        parsed.error = QStringLiteral("FOLDER is empty");
    } else {
        options.folder = folders.first();
    }
    return parsed;
}

// The value lists and the 0 to 11 range written here match kWhat, the mode tables, kOnError and
// the --format check in Apply, so a change to one needs the same change in the other.
QString HelpText() {
    return QStringLiteral(
        "Usage: quillon-cli [OPTION]... FOLDER\n"
        "       quillon-cli --undo [JOURNAL] [--apply] [--journal-folder DIR]\n"
        "       quillon-cli --journals [--journal-folder DIR]\n"
        "Renames the files of FOLDER that match a pattern, by the rules of the Quillon window.\n"
        "Shows what it would do and changes nothing unless --apply is given.\n"
        "A name that is taken is never overwritten: the file gets the first free\n"
        "numbered variant, \"name(1).ext\", \"name(2).ext\" and so on.\n"
        "\n"
        "  --pattern P        files to rename: wildcard items separated by \";\", \"*\" and "
        "\"?\",\n"
        "                     any letter case; \"*.*\" takes every file (default \"*.*\")\n"
        "  --what W           what to change: prefix (the part before the last dot),\n"
        "                     suffix (the part after it) or whole (default suffix)\n"
        "  --prefix-mode M    replace the old prefix, put the new prefix before or after\n"
        "                     it, or delete its characters from it:\n"
        "                     replace|before|after|delete (default before)\n"
        "  --suffix-mode M    replace the old suffix, or put the new one before or after\n"
        "                     it: replace|before|after (default after)\n"
        "  --new-prefix TEXT  the new prefix (default empty)\n"
        "  --new-suffix TEXT  the new suffix, without a dot (default empty)\n"
        "  --increment TEXT   the counter step as typed in the window's increment box;\n"
        "                     absent or empty counts by one, but the counter then shows in\n"
        "                     prefix-only names only with the replace mode\n"
        "  --no-counter       no counter in the new names\n"
        "  --subfolders       also rename in every folder below FOLDER, each folder with\n"
        "                     its own counter; folders whose names begin with \".\" are\n"
        "                     left out, unless FOLDER is or lies in one\n"
        "  --hidden-folders   with --subfolders, also go into folders whose names begin\n"
        "                     with \".\" (.git, .cache ...)\n"
        "  --on-error A       when a file cannot be renamed: continue with the next file,\n"
        "                     or stop the current folder: continue|stop (default continue)\n"
        "  --format N         instead of the prefix/suffix rename, apply formatting\n"
        "                     operation N to every file (\"head\" is the part before the\n"
        "                     first dot, \"tail\" the rest): 0 name lower case, 1 name\n"
        "                     upper case, 2 head lower case, 3 head upper case, 4 every\n"
        "                     word capitalised, 5 tail upper case, 6 tail lower case,\n"
        "                     7 Chinese characters to pinyin, 8 spaces in the head to \"_\",\n"
        "                     9 spaces in the head removed, 10 the page's <title>\n"
        "                     (takes \"*.htm\" files), 11 the folder's name; 7 to 11 lower\n"
        "                     the tail's case. Goes with --pattern, --subfolders,\n"
        "                     --hidden-folders, --on-error (where stop ends the whole\n"
        "                     run), --apply and the journal options\n"
        "  --output DIR       put the renamed files into a mirror of FOLDER's tree below\n"
        "                     DIR: the files of FOLDER go into DIR/NAME, NAME being\n"
        "                     FOLDER's own name, those of FOLDER/sub into DIR/NAME/sub;\n"
        "                     missing folders are made. Needed for a FOLDER on a\n"
        "                     read-only medium (a disc, a read-only mount), whose files\n"
        "                     stay where they are\n"
        "  --apply            rename (or, with --undo, restore); without it nothing is\n"
        "                     changed and the lines show what would be done\n"
        "  --dry-run          show what would be done and change nothing (the default)\n"
        "  --no-journal       write no journal: the run cannot be taken back\n"
        "  --journal-folder DIR  where journals are kept (default: journal/ in the\n"
        "                     program's data folder)\n"
        "  --undo [JOURNAL]   restore the names of a run recorded in JOURNAL (a path, or a\n"
        "                     name from --journals; default the newest journal not yet\n"
        "                     restored), newest rename first: prints \"NEW -> OLD\" per\n"
        "                     file. A file goes back only when it is still the file the\n"
        "                     run renamed and its old name is free; every other file is\n"
        "                     listed with the reason and left alone\n"
        "  --journals         list the kept journals, newest first\n"
        "  --help             show this text\n"
        "\n"
        "Prints one line per file: \"OLD -> NEW\", or \"OLD -> NEW: failed: REASON\",\n"
        "with paths relative to FOLDER. Files whose names are not valid UTF-8 are left\n"
        "alone, each named on standard error with its bytes escaped as \\xNN.\n"
        "With --apply every run records each file it\n"
        "renames in a journal as it goes, so the run can be taken back with --undo,\n"
        "also after the program was killed or the power went.\n"
        "Exit status: 0 when every rename (or restore) succeeded, 1 when any failed,\n"
        "2 for bad arguments, nothing to change, a folder that is refused (the system\n"
        "folders, a read-only medium without --output) or no journal to restore.\n");
}

}  // namespace quillon::cli
