// The twelve formatting operations and pinyin naming, on any name: nothing
// may crash, and every new name either passes CheckNewName and is then sound
// on disk, or is refused by it. Pinyin naming of a well-formed text must stay
// well-formed (the cut at 15 never splits a character) and keep at most 15
// characters before its first dot.
//
// Input: settings 0x1F name 0x1F folder 0x1F page title. Settings byte 0
// picks the code page (GB18030 or Big5). A text field starting with 0xFE is
// raw UTF-16 (see fuzz_support.h).

#include <QString>
#include <optional>

#include "format/format_operations.h"
#include "format/html_title.h"
#include "format/pinyin_name.h"
#include "fuzz_support.h"
#include "platform/codepage.h"
#include "rename/moving/file_mover.h"

namespace {

using quillon::fuzz::Check;

quillon::PinyinNamer& Namer() {
    static quillon::PinyinNamer namer(QStringLiteral(QUILLON_PINYIN_TABLE));
    return namer;
}

qsizetype CodePoints(QStringView text) {
    return text.toUcs4().size();
}

void CheckPinyin(const QString& text) {
    const std::optional<QString> pinyin = Namer().Convert(text, nullptr);
    Check(pinyin.has_value(), "the pinyin table is missing", QStringLiteral(QUILLON_PINYIN_TABLE));
    if (quillon::fuzz::HasLoneSurrogate(text)) return;
    Check(!quillon::fuzz::HasLoneSurrogate(*pinyin), "pinyin naming split a character",
          text + QStringLiteral(" -> ") + *pinyin);
    const qsizetype dot = pinyin->indexOf(QLatin1Char('.'));
    Check(CodePoints(QStringView(*pinyin).first(dot < 0 ? pinyin->size() : dot)) <= 15,
          "pinyin naming left more than 15 characters before the dot",
          text + QStringLiteral(" -> ") + *pinyin);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillon;
    const auto fields = fuzz::SplitFields(data, size, 4);
    SetSystemCodePageForTesting((fuzz::ByteOf(fields[0], 0) & 1) ? QStringLiteral("Big5")
                                                                 : QStringLiteral("GB18030"));
    const QString name = fuzz::TextField(fields[1]);
    QString folder = fuzz::TextField(fields[2]);
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString page =
        QStringLiteral("<title>") + fuzz::TextField(fields[3]) + QStringLiteral("</title>");

    CheckPinyin(name);

    FormatSources sources;
    sources.pinyin = [](const QString& head) { return Namer().Convert(head, nullptr); };
    sources.pageTitle = [&page](const QString&) { return TitleFromPageText(page); };
    for (int index = 0; index < kFormatOperationCount; ++index) {
        const std::optional<QString> newName =
            FormatNewName(FormatOperationFromIndex(index), folder, name, sources);
        if (!newName) continue;
        if (CheckNewName(*newName).isEmpty()) {
            Check(fuzz::IsSoundFileName(*newName),
                  "CheckNewName accepts a formatted name that is not sound on disk",
                  QStringLiteral("operation %1: ").arg(index) + name + QStringLiteral(" -> ") +
                      *newName);
        }
    }
    return 0;
}
