/*
 * Parses the command line and hands it to one of five paths: help, the journal list, undo, a
 * format run or a rename run. It returns that path's exit status. Standard output is fully
 * buffered and both streams get UTF-8. The error writer flushes standard output first, so a
 * message lands after the lines written before it.
 */
#include <QFile>
#include <QStringEncoder>
#include <QStringList>
#include <cstdio>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_run.h"
#include "cli/format_command.h"
#include "cli/journal_commands.h"
#include "platform/descriptor_limit.h"

namespace {

// Both streams share the static buffer. It is resized to the encoder's upper bound for the text,
// and only the bytes up to the end the encoder returns are written.
void Write(std::FILE* stream, const QString& text) {
    // One line per file: encoded into a buffer kept from line to line
    // rather than a new array each time.
    static std::vector<char> bytes;
    QStringEncoder encoder(QStringEncoder::Utf8);
    bytes.resize(static_cast<std::size_t>(encoder.requiredSpace(text.size())));
    const char* end = encoder.appendToBuffer(bytes.data(), text);
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(end - bytes.data()), stream);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quillon::cli;
    static char outBuffer[1 << 16];
    // setvbuf has to come before any output on stdout; the buffer is 65536 bytes and static, so it
    // outlives every write.
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    // A run through a tree keeps its folders open, as many as it may.
    quillon::RaiseDescriptorLimit();

    QStringList arguments;
    // argv[0] is skipped; each argument is decoded from the local file-name encoding, so paths
    // round-trip as the system gave them.
    for (int i = 1; i < argc; ++i) arguments.append(QFile::decodeName(argv[i]));

    const Output output{
        [](const QString& line) {
            Write(stdout, line);
            std::fputc('\n', stdout);
        },
        [](const QString& message) {
            // Without this flush, buffered lines could appear after a later error message.
            std::fflush(stdout);
            Write(stderr, QStringLiteral("quillon-cli: ") + message + QLatin1Char('\n'));
        },
    };

    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.error.isEmpty()) {
        output.err(parsed.error + QStringLiteral(" (see quillon-cli --help)"));
        return kRefused;
    }
    if (parsed.options.help) {
        // The help text is written as it is, with no newline added, and counts as success.
        Write(stdout, HelpText());
        return kAllRenamed;
    }
    if (parsed.options.listJournals) return ListJournals(parsed.options, output);
    if (parsed.options.undo) {
        const int status = RunUndo(parsed.options, output);
        std::fflush(stdout);
        return status;
    }
    // A negative format means no format operation was asked for; with one, options that only a
    // rename run reads are refused.
    if (parsed.options.format >= 0 && UsesRenameOnlyOptions(parsed.options)) {
        output.err(
            QStringLiteral("--format goes only with --pattern, --subfolders, --hidden-folders, "
                           "--on-error, --apply and the journal options (see quillon-cli --help)"));
        return kRefused;
    }
    const int status = parsed.options.format >= 0 ? RunFormat(parsed.options, output)
                                                  : RunRename(parsed.options, output);
    std::fflush(stdout);
    return status;
}
