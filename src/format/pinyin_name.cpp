#include "format/pinyin_name.h"

#include <QFile>
#include <memory>

#include "format/double_byte.h"
#include "platform/codepage.h"
#include "platform/data_folder.h"
#include "platform/path_separator.h"
#include "platform/user_host.h"
#include "textutil/path_functions.h"
#include "textutil/text_functions.h"

namespace quillon {
namespace {

constexpr qsizetype kMaxPinyinLength = 15;

// Dropped one after the other, in this order; only the doubled dash goes,
// a single one stays.
const char16_t* const kDroppedTexts[] = {u" ", u"（", u"）", u"(", u")", u"-", u"_", u"——"};

// The table is GBK, so a name is read by GBK's double-byte test whatever the
// system code page: under Big5 a simplified character would otherwise pass
// unconverted.
constexpr const char* kTableCodePage = "GB18030";

// The first `count` whole characters: a pair of surrogates is one character
// and is never split.
QString LeftCharacters(const QString& text, qsizetype count) {
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) {
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QString CutToLength(const QString& text) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) return LeftCharacters(text, kMaxPinyinLength);
    const QString before = text.left(dot);
    const QString cut = LeftCharacters(before, kMaxPinyinLength);
    if (cut.size() == before.size()) return text;
    return cut + text.mid(dot);
}

}  // namespace

QString PinyinTablePath() {
    return ReadOnlyDataFolder() + PathSeparator() + PinyinTableFileName();
}

QString MissingPinyinTableTitle() {
    return QStringLiteral("云笺工坊");
}

QString MissingPinyinTableText(const QString& tablePath) {
    return QStringLiteral("找不到“") + tablePath + QStringLiteral("”\r\n") +
           QStringLiteral("程序需要这个文件的支持才可以\r\n") +
           QStringLiteral("实现“汉字名转为拼音名。”");
}

bool IsDoubleByteChar(QChar c) {
    return DoubleByteTest(kTableCodePage)(c);
}

std::optional<QString> ReadWholeFile(const QString& path, const char* codePage) {
    if (path.trimmed().isEmpty()) return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // As many bytes as the file is long: a device behind the name could
    // otherwise be read without end.
    const QByteArray bytes = file.read(file.size());
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return codePage != nullptr ? FromNamedCodePage(bytes, codePage) : FromCodePage(bytes);
}

std::optional<QString> ReadPinyinTable(const QString& path) {
    return ReadWholeFile(path, kTableCodePage);
}

QString FinishPinyinName(const QString& joined) {
    static const QStringList dropped = [] {
        QStringList texts;
        for (const char16_t* text : kDroppedTexts) texts.append(QString::fromUtf16(text));
        return texts;
    }();
    QString result = joined;
    for (const QString& text : dropped) {
        if (result.contains(text)) result = ReplaceAll(result, text, QString(), false);
    }
    // Lower case first: a capital such as "İ" lowers to two characters, and
    // the cut must count what the name will hold.
    return CutToLength(result.toLower());
}

PinyinNamer::PinyinNamer(QString tablePath, TableFileReader read)
    : tablePath_(std::move(tablePath)), cache_(std::move(read)) {}

PinyinNamer::~PinyinNamer() = default;

std::optional<QString> PinyinNamer::Convert(const QString& text, UserHost* host) {
    if (!FileExists(tablePath_)) {
        if (host != nullptr) {
            host->Tell(MissingPinyinTableTitle(), MissingPinyinTableText(tablePath_),
                       Icon::Information);
        }
        return std::nullopt;
    }
    const PinyinTable* table = cache_.Load(tablePath_);
    if (table == nullptr) return text;

    if (!doubleByte_) doubleByte_ = std::make_unique<DoubleByteTest>(kTableCodePage);
    DoubleByteTest& isDoubleByte = *doubleByte_;
    QString joined;
    joined.reserve(text.size() * 4);
    for (const QChar c : text) {
        if (!isDoubleByte(c)) {
            joined += c;
            continue;
        }
        const std::optional<QStringView> reading = table->Reading(c);
        if (reading) {
            joined += *reading;
        } else {
            joined += c;
        }
    }
    return FinishPinyinName(joined);
}

PinyinNamer& SharedPinyinNamer(const QString& tablePath) {
    static std::unique_ptr<PinyinNamer> namer;
    if (!namer || namer->tablePath() != tablePath) namer = std::make_unique<PinyinNamer>(tablePath);
    return *namer;
}

std::optional<QString> GetPinyinName(const QString& text, UserHost* host) {
    return SharedPinyinNamer(PinyinTablePath()).Convert(text, host);
}

}  // namespace quillon
