/*
 * Turns operating-system version facts into a numeric kind and a display name, and reports the
 * kernel version. It also names locale ids and formats a date and time for display. GetOSName asks
 * GetOSKind for the kind; OsKindOf picks a family helper by platform id, and OsNameOf turns that
 * kind and an NT product type into text. Locale names come from a table built once on first use.
 * The pure functions take their facts as arguments, so they can be checked apart from the system
 * queries.
 */
#include "platform/system_facts.h"

#include <QHash>
#include <QSysInfo>

#include "platform/system_locale.h"

namespace quillon {
namespace {

// The table is built by a lambda on the first call. The function-local static makes that happen
// once, even when threads call at the same time, and afterwards the table is only read.
const QHash<quint32, QString>& LocaleNames() {
    // Character for character, including the four names without a closing
    // parenthesis.
    static const QHash<quint32, QString> table = [] {
        struct Row {
            quint32 lcid;
            const char* name;
        };
        static const Row rows[] = {
            {0x804, "China,Chinese Simplified"},
            {0x1004, "Singapore,Chinese GB2312"},
            {0x404, "Taiwan,Chinese Traditional"},
            {0xC04, "Hongkong,Chinese Traditional"},
            {0x1404, "Macau,Chinese Traditional"},
            {0x411, "Japan"},
            {0x412, "Korean"},
            {0x436, "Afrikaans"},
            {0x41C, "Albanian"},
            {0x401, "Arabic"},
            {0x1401, "Arabic Algeria"},
            {0x3C01, "Arabic Bahrain"},
            {0xC01, "Arabic Egypt"},
            {0x801, "Arabic Iraq"},
            {0x2C01, "Arabic Jordan"},
            {0x3401, "Arabic Kuwait"},
            {0x3001, "Arabic Lebanon"},
            {0x1001, "Arabic Libya"},
            {0x1801, "Arabic Morocco"},
            {0x2001, "Arabic Oman"},
            {0x4001, "Arabic Qatar"},
            {0x2801, "Arabic Syria"},
            {0x1C01, "Arabic Tunisia"},
            {0x3801, "Arabic U.A.E"},
            {0x2401, "Arabic Yemen"},
            {0x42B, "Armenian"},
            {0x44D, "Assamese"},
            {0x82C, "Azeri Cyrillic"},
            {0x42C, "Azeri Latin"},
            {0x42D, "Basque"},
            {0x813, "Belgian Dutch"},
            {0x80C, "Belgian French"},
            {0x445, "Bengali"},
            {0x416, "Brazilian Portuguese"},
            {0x402, "Bulgarian"},
            {0x455, "Burmese"},
            {0x423, "Byelorussian (Belarusian"},
            {0x403, "Catalan"},
            {0x41A, "Croatian"},
            {0x405, "Czech"},
            {0x406, "Danish"},
            {0x413, "Dutch"},
            {0xC09, "English Australia"},
            {0x2809, "English Belize"},
            {0x1009, "English Canadian"},
            {0x2409, "English Caribbean"},
            {0x1809, "English Ireland"},
            {0x2009, "English Jamaica"},
            {0x1409, "English New Zealand"},
            {0x3409, "English Philippines"},
            {0x1C09, "English South Africa"},
            {0x2C09, "English Trinidad"},
            {0x809, "English U.K."},
            {0x409, "English U.S."},
            {0x3009, "English Zimbabwe"},
            {0x425, "Estonian"},
            {0x438, "Faeroese"},
            {0x429, "Farsi"},
            {0x40B, "Finnish"},
            {0x40C, "French"},
            {0x2C0C, "French Cameroon"},
            {0xC0C, "French Canadian"},
            {0x300C, "French Cote d'Ivoire"},
            {0x140C, "French Luxembourg"},
            {0x340C, "French Mali"},
            {0x180C, "French Monaco"},
            {0x200C, "French Reunion"},
            {0x280C, "French Senegal"},
            {0x1C0C, "French West Indies"},
            {0x240C, "Congo (DRC"},
            {0x462, "Frisian Netherlands"},
            {0x83C, "Gaelic Ireland"},
            {0x43C, "Gaelic Scotland"},
            {0x456, "Galician"},
            {0x437, "Georgian"},
            {0x407, "German"},
            {0xC07, "German Austria"},
            {0x1407, "German Liechtenstein"},
            {0x1007, "German Luxembourg"},
            {0x408, "Greek"},
            {0x447, "Gujarati"},
            {0x40D, "Hebrew"},
            {0x439, "Hindi"},
            {0x40E, "Hungarian"},
            {0x40F, "Icelandic"},
            {0x421, "Indonesian"},
            {0x410, "Italian"},
            {0x44B, "Kannada"},
            {0x460, "Kashmiri"},
            {0x43F, "Kazakh"},
            {0x453, "Khmer"},
            {0x440, "Kirghiz"},
            {0x457, "Konkani"},
            {0x454, "Lao"},
            {0x426, "Latvian"},
            {0x427, "Lithuanian"},
            {0x42F, "FYRO Macedonian"},
            {0x44C, "Malayalam"},
            {0x83E, "Malay Brunei Darussalam"},
            {0x43E, "Malaysian"},
            {0x43A, "Maltese"},
            {0x458, "Manipuri"},
            {0x44E, "Marathi"},
            {0x450, "Mongolian"},
            {0x461, "Nepali"},
            {0x414, "Norwegian Bokmol"},
            {0x814, "Norwegian Nynorsk"},
            {0x448, "Oriya"},
            {0x415, "Polish"},
            {0x816, "Portuguese"},
            {0x446, "Punjabi"},
            {0x417, "Rhaeto -Romanic"},
            {0x418, "Romanian"},
            {0x818, "Romanian Moldova"},
            {0x419, "Russian"},
            {0x819, "Russian Moldova"},
            {0x43B, "Sami Lappish"},
            {0x44F, "Sanskrit"},
            {0xC1A, "Serbian Cyrillic"},
            {0x81A, "Serbian Latin"},
            {0x430, "Sesotho"},
            {0x459, "Sindhi"},
            {0x41B, "Slovak"},
            {0x424, "Slovenian"},
            {0x42E, "Sorbian"},
            {0x40A, "Spanish (Traditional"},
            {0x2C0A, "Spanish Argentina"},
            {0x400A, "Spanish Bolivia"},
            {0x340A, "Spanish Chile"},
            {0x240A, "Spanish Colombia"},
            {0x140A, "Spanish Costa Rica"},
            {0x1C0A, "Spanish Dominican Republic"},
            {0x300A, "Spanish Ecuador"},
            {0x440A, "Spanish El Salvador"},
            {0x100A, "Spanish Guatemala"},
            {0x480A, "Spanish Honduras"},
            {0x4C0A, "Spanish Nicaragua"},
            {0x180A, "Spanish Panama"},
            {0x280A, "Spanish Peru"},
            {0x500A, "Spanish Puerto Rico"},
            {0xC0A, "Spanish Spain (Modern Sort"},
            {0x380A, "Spanish Uruguay"},
            {0x200A, "Spanish Venezuela"},
            {0x441, "Swahili"},
            {0x41D, "Swedish"},
            {0x81D, "Swedish Finland"},
            {0x100C, "Swiss French"},
            {0x807, "Swiss German"},
            {0x810, "Swiss Italian"},
            {0x428, "Tajik"},
            {0x449, "Tamil"},
            {0x444, "Tatar"},
            {0x44A, "Telugu"},
            {0x41E, "Thai"},
            {0x451, "Tibetan"},
            {0x431, "Tsonga"},
            {0x432, "Tswana"},
            {0x41F, "Turkish"},
            {0x442, "Turkmen"},
            {0x422, "Ukrainian"},
            {0x420, "Urdu"},
            {0x843, "Uzbek Cyrillic"},
            {0x443, "Uzbek Latin"},
            {0x433, "Venda"},
            {0x42A, "Vietnamese"},
            {0x452, "Welsh"},
            {0x434, "Xhosa"},
            {0x435, "Zulu"},
        };
        QHash<quint32, QString> names;
        // QHash::insert replaces an existing key, so a repeated id would keep its later row. Names
        // are read as Latin-1.
        for (const Row& row : rows) names.insert(row.lcid, QString::fromLatin1(row.name));
        return names;
    }();
    return table;
}

// The field's text up to its terminating zero, without blanks around it.
QString ServicePackText(const QString& field) {
    // For example, "B" followed by a zero and more characters gives "B", and " A " with no zero
    // gives "A". This is the text Kind95Family compares.
    const qsizetype nul = field.indexOf(QChar(0));
    return (nul < 0 ? field : field.left(nul)).trimmed();
}

// The kind depends on the minor version, and the service-pack letter splits two ranges. Minor 0
// gives 2. Minor 1 to 9 gives 8 with "B", else 2. Minor 10 to 89 gives 9 with "A", else 4. Minor
// 90 gives 7, and any other minor, negatives included, gives 0. For example, minor 10 with "A"
// gives 9, which OsNameOf shows as WINDOWS_98_SE.
int Kind95Family(int minor, const QString& servicePack) {
    if (minor == 0) return 2;
    if (minor >= 1 && minor <= 9) return servicePack == QLatin1String("B") ? 8 : 2;
    if (minor >= 10 && minor <= 89) return servicePack == QLatin1String("A") ? 9 : 4;
    if (minor == 90) return 7;
    return 0;
}

// Major 3 gives 1 and major 4 gives 3, whatever the minor. Version 5.0 splits by product type
// number: 1, 2 or 3 give 20, 21 or 22, and any other number gives 5. Version 5.1 gives 6. Every
// other version gives 0, which OsNameOf shows as UNKNOWN_OS.
int KindNtFamily(int major, int minor, int productTypeNumber) {
    if (major == 3) return 1;
    if (major == 4) return 3;
    if (major == 5 && minor == 0) {
        switch (productTypeNumber) {
            case 1:
                return 20;
            case 2:
                return 21;
            case 3:
                return 22;
            default:
                return 5;
        }
    }
    if (major == 5 && minor == 1) return 6;
    return 0;
}

}  // namespace

// Platform id 1 goes to the helper keyed on minor version and service pack, and id 2 to the one
// keyed on major, minor and product type. Any other id gives 0. The service pack is cut at its
// first zero character before it is compared.
int OsKindOf(const OsVersionFacts& facts) {
    switch (facts.platformId) {
        case 1:
            return Kind95Family(facts.minor, ServicePackText(facts.servicePack));
        case 2:
            return KindNtFamily(facts.major, facts.minor, facts.productTypeNumber);
        default:
            return 0;
    }
}

// Matching ignores case, and both answers keep a trailing blank. Any other text, empty included,
// gives empty text.
QString NtProductTypeOf(const QString& productType) {
    if (productType.compare(QLatin1String("WINNT"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Workstation ");
    }
    if (productType.compare(QLatin1String("SERVERNT"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Server ");
    }
    return {};
}

// Only kinds 1 and 3 show the product type, in parentheses after the name. Kind 3 with
// "Workstation " gives "WINDOWS_NT_4 (Workstation )", and with empty text it gives "WINDOWS_NT_4
// ()". Any kind without a case here, 0 included, gives UNKNOWN_OS.
QString OsNameOf(int kind, const QString& ntProductType) {
    const auto withProductType = [&](const char* name) {
        return QString::fromLatin1(name) + QStringLiteral(" (") + ntProductType + QLatin1Char(')');
    };
    switch (kind) {
        case 1:
            return withProductType("WINDOWS_NT_3_51");
        case 2:
            return QStringLiteral("WINDOWS_95");
        case 3:
            return withProductType("WINDOWS_NT_4");
        case 4:
            return QStringLiteral("WINDOWS_98");
        case 5:
            return QStringLiteral("WINDOWS_2000");
        case 6:
            return QStringLiteral("WINDOWS_XP");
        case 7:
            return QStringLiteral("WINDOWS_ME");
        case 8:
            return QStringLiteral("WINDOWS_95_OSR2");
        case 9:
            return QStringLiteral("WINDOWS_98_SE");
        case 20:
            return QStringLiteral("WINDOWS_2000 Professional");
        case 21:
            return QStringLiteral("WINDOWS_2000 Server");
        case 22:
            return QStringLiteral("WINDOWS_2000 Domain Controller");
        default:
            return QStringLiteral("UNKNOWN_OS");
    }
}

// Passes default-constructed facts, so the kind follows from the defaults of OsVersionFacts alone.
int GetOSKind() {
    // Only Windows answers the version query these kinds are made of.
    return OsKindOf(OsVersionFacts{});
}

// Always empty, so kinds 1 and 3 show empty parentheses in GetOSName.
QString GetNTProductType() {
    return {};
}

QString GetOSName() {
    return OsNameOf(GetOSKind(), GetNTProductType());
}

// This is Qt's kernel version text; on Linux it is the kernel release that uname reports.
QString GetOSVersionNumber() {
    return QSysInfo::kernelVersion();
}

// An id missing from the table gives empty text, since QHash::value returns a default-constructed
// QString.
QString LocaleName(quint32 lcid) {
    return LocaleNames().value(lcid);
}

// The id appears in upper-case hexadecimal without leading zeros, followed by the trimmed name in
// parentheses. So 0x409 gives "409(English U.S.)", and an id not in the table, such as 0x1234,
// gives "1234()".
QString LocaleText(quint32 lcid) {
    return QString::number(lcid, 16).toUpper() + QLatin1Char('(') + LocaleName(lcid).trimmed() +
           QLatin1Char(')');
}

// The system's default locale id goes through the same formatting as any other id.
QString GetLocaleText() {
    return LocaleText(GetSystemDefaultLCID());
}

// The date uses the locale's short format and the time its long format, joined by one blank. The
// long time format can include seconds and a time zone name.
QString GeneralDateTimeText(const QDateTime& moment, const QLocale& locale) {
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), QLocale::LongFormat);
}

}  // namespace quillon
