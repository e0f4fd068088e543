/*
 * Turns the process's POSIX locale name into a Windows locale number (LCID). SystemLocaleName uses
 * a test override when one is set; otherwise it takes the first non-empty of LC_ALL, LC_MESSAGES
 * and LANG, and falls back to "C". GetSystemDefaultLCID passes that name to LcidFromPosixLocale.
 * That function strips any encoding or modifier suffix, tries the language_territory table, then a
 * table of bare languages, and gives 0 when neither knows the name. The override is one
 * function-local static that SystemLocaleName and SetSystemLocaleForTesting share.
 */
#include "platform/system_locale.h"

#include <QHash>
#include <QRegularExpression>

namespace quillon {
namespace {

// The static is built on first use and stays empty, meaning no override, until a test sets it.
QString& LocaleOverride() {
    static QString name;
    return name;
}

// "zh_CN.UTF-8@stroke" -> "zh_CN"
QString StripEncodingAndModifier(QString name) {
    static const QRegularExpression kEncodingOrModifier(QStringLiteral("[.@]"));
    // The first '.' or '@' ends the base name, so "zh_CN@stroke" and "zh_CN.UTF-8" are both cut at
    // 5. With neither character, indexOf gives -1 and the name stays whole.
    const qsizetype cut = name.indexOf(kEncodingOrModifier);
    if (cut >= 0) name.truncate(cut);
    return name;
}

const QHash<QString, quint32>& LocaleNumbers() {
    // The locale numbers of the Windows tables the program's rules are
    // written against (language choice, system report).
    static const QHash<QString, quint32> table = {
        {"zh_CN", 0x804},  {"zh_SG", 0x1004}, {"zh_TW", 0x404},  {"zh_HK", 0xC04},
        {"zh_MO", 0x1404}, {"ja_JP", 0x411},  {"ko_KR", 0x412},  {"af_ZA", 0x436},
        {"sq_AL", 0x41C},  {"ar_SA", 0x401},  {"ar_DZ", 0x1401}, {"ar_BH", 0x3C01},
        {"ar_EG", 0xC01},  {"ar_IQ", 0x801},  {"ar_JO", 0x2C01}, {"ar_KW", 0x3401},
        {"ar_LB", 0x3001}, {"ar_LY", 0x1001}, {"ar_MA", 0x1801}, {"ar_OM", 0x2001},
        {"ar_QA", 0x4001}, {"ar_SY", 0x2801}, {"ar_TN", 0x1C01}, {"ar_AE", 0x3801},
        {"ar_YE", 0x2401}, {"hy_AM", 0x42B},  {"as_IN", 0x44D},  {"eu_ES", 0x42D},
        {"nl_BE", 0x813},  {"fr_BE", 0x80C},  {"bn_IN", 0x445},  {"pt_BR", 0x416},
        {"bg_BG", 0x402},  {"my_MM", 0x455},  {"be_BY", 0x423},  {"ca_ES", 0x403},
        {"hr_HR", 0x41A},  {"cs_CZ", 0x405},  {"da_DK", 0x406},  {"nl_NL", 0x413},
        {"en_AU", 0xC09},  {"en_BZ", 0x2809}, {"en_CA", 0x1009}, {"en_IE", 0x1809},
        {"en_JM", 0x2009}, {"en_NZ", 0x1409}, {"en_PH", 0x3409}, {"en_ZA", 0x1C09},
        {"en_TT", 0x2C09}, {"en_GB", 0x809},  {"en_US", 0x409},  {"en_ZW", 0x3009},
        {"et_EE", 0x425},  {"fo_FO", 0x438},  {"fa_IR", 0x429},  {"fi_FI", 0x40B},
        {"fr_FR", 0x40C},  {"fr_CM", 0x2C0C}, {"fr_CA", 0xC0C},  {"fr_CI", 0x300C},
        {"fr_LU", 0x140C}, {"fr_ML", 0x340C}, {"fr_MC", 0x180C}, {"fr_RE", 0x200C},
        {"fr_SN", 0x280C}, {"fr_CD", 0x240C}, {"fy_NL", 0x462},  {"ga_IE", 0x83C},
        {"gd_GB", 0x43C},  {"gl_ES", 0x456},  {"ka_GE", 0x437},  {"de_DE", 0x407},
        {"de_AT", 0xC07},  {"de_LI", 0x1407}, {"de_LU", 0x1007}, {"el_GR", 0x408},
        {"gu_IN", 0x447},  {"he_IL", 0x40D},  {"hi_IN", 0x439},  {"hu_HU", 0x40E},
        {"is_IS", 0x40F},  {"id_ID", 0x421},  {"it_IT", 0x410},  {"kn_IN", 0x44B},
        {"ks_IN", 0x460},  {"kk_KZ", 0x43F},  {"km_KH", 0x453},  {"ky_KG", 0x440},
        {"lo_LA", 0x454},  {"lv_LV", 0x426},  {"lt_LT", 0x427},  {"mk_MK", 0x42F},
        {"ml_IN", 0x44C},  {"ms_BN", 0x83E},  {"ms_MY", 0x43E},  {"mt_MT", 0x43A},
        {"mr_IN", 0x44E},  {"mn_MN", 0x450},  {"ne_NP", 0x461},  {"nb_NO", 0x414},
        {"nn_NO", 0x814},  {"or_IN", 0x448},  {"pl_PL", 0x415},  {"pt_PT", 0x816},
        {"pa_IN", 0x446},  {"rm_CH", 0x417},  {"ro_RO", 0x418},  {"ro_MD", 0x818},
        {"ru_RU", 0x419},  {"ru_MD", 0x819},  {"se_NO", 0x43B},  {"sa_IN", 0x44F},
        {"sr_RS", 0xC1A},  {"st_ZA", 0x430},  {"sd_IN", 0x459},  {"sk_SK", 0x41B},
        {"sl_SI", 0x424},  {"es_ES", 0xC0A},  {"es_AR", 0x2C0A}, {"es_BO", 0x400A},
        {"es_CL", 0x340A}, {"es_CO", 0x240A}, {"es_CR", 0x140A}, {"es_DO", 0x1C0A},
        {"es_EC", 0x300A}, {"es_SV", 0x440A}, {"es_GT", 0x100A}, {"es_HN", 0x480A},
        {"es_NI", 0x4C0A}, {"es_PA", 0x180A}, {"es_PE", 0x280A}, {"es_PR", 0x500A},
        {"es_UY", 0x380A}, {"es_VE", 0x200A}, {"sw_KE", 0x441},  {"sv_SE", 0x41D},
        {"sv_FI", 0x81D},  {"fr_CH", 0x100C}, {"de_CH", 0x807},  {"it_CH", 0x810},
        {"tg_TJ", 0x428},  {"ta_IN", 0x449},  {"tt_RU", 0x444},  {"te_IN", 0x44A},
        {"th_TH", 0x41E},  {"bo_CN", 0x451},  {"ts_ZA", 0x431},  {"tn_ZA", 0x432},
        {"tr_TR", 0x41F},  {"tk_TM", 0x442},  {"uk_UA", 0x422},  {"ur_PK", 0x420},
        {"uz_UZ", 0x443},  {"ve_ZA", 0x433},  {"vi_VN", 0x42A},  {"cy_GB", 0x452},
        {"xh_ZA", 0x434},  {"zu_ZA", 0x435},
    };
    return table;
}

// A language alone ("de") takes the number of its main territory.
const QHash<QString, quint32>& LanguageOnlyNumbers() {
    // Only these thirteen languages have a fallback. A territory missing from the first table
    // under any other language ends in 0.
    static const QHash<QString, quint32> table = {
        {"zh", 0x804}, {"en", 0x409}, {"de", 0x407}, {"fr", 0x40C}, {"ja", 0x411},
        {"ko", 0x412}, {"es", 0xC0A}, {"it", 0x410}, {"pt", 0x816}, {"ru", 0x419},
        {"nl", 0x413}, {"sv", 0x41D}, {"ar", 0x401},
    };
    return table;
}

}  // namespace

QString SystemLocaleName() {
    // An empty override counts as none, so setting "" hands the choice back to the environment.
    if (!LocaleOverride().isEmpty()) return LocaleOverride();
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. A variable set to an empty text is
    // passed over like an unset one.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) return value;
    }
    return QStringLiteral("C");
}

void SetSystemLocaleForTesting(const QString& name) {
    LocaleOverride() = name;
}

bool IsTraditionalChineseLocale(const QString& posixName) {
    // Suffixes go first, so "zh_HK.Big5" matches, while "zh" alone or "zh_CN" does not.
    const QString base = StripEncodingAndModifier(posixName);
    return base == QLatin1String("zh_TW") || base == QLatin1String("zh_HK") ||
           base == QLatin1String("zh_MO");
}

quint32 LcidFromPosixLocale(const QString& posixName) {
    const QString base = StripEncodingAndModifier(posixName);
    // Empty, "C" and "POSIX" give the en_US number, also after stripping, as with "C.UTF-8".
    if (base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX"))
        return 0x409;
    if (const auto it = LocaleNumbers().constFind(base); it != LocaleNumbers().constEnd())
        return *it;
    // This is the text before the first '_', or the whole base when there is none. For example,
    // "pt_MZ.UTF-8" strips to "pt_MZ", which is missing from the first table; its language "pt"
    // then gives 0x816.
    const QString language = base.section(QLatin1Char('_'), 0, 0);
    if (const auto it = LanguageOnlyNumbers().constFind(language);
        it != LanguageOnlyNumbers().constEnd())
        return *it;
    // Zero marks a name neither table knows, such as "eo" or "xx_YY".
    return 0;
}

quint32 GetSystemDefaultLCID() {
    // The name is looked up again on every call, so a changed override or environment shows in the
    // next result.
    return LcidFromPosixLocale(SystemLocaleName());
}

}  // namespace quillon
