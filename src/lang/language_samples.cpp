/*
 * Serves the three bundled language samples from Qt resources, by file name and code page.
 * SampleBytes makes sure the resource initialiser has run once before opening the resource.
 */
#include "lang/language_samples.h"

#include <QFile>

// The resources live in a static library; naming their initialiser here
// keeps the linker from dropping them.
static void InitLanguageSampleResources() {
    // Q_INIT_RESOURCE has to be used outside any namespace, which is why this wrapper sits at
    // global scope.
    Q_INIT_RESOURCE(language_samples);
}

namespace quillon {

QString SampleFileName(SampleLanguage sample) {
    switch (sample) {
        case SampleLanguage::ChineseGb2312:
            return QStringLiteral("chinesegb2312.lng");
        case SampleLanguage::ChineseBig5:
            return QStringLiteral("chinesebig5.lng");
        case SampleLanguage::English:
            // English, and any value outside the enum, fall through to the English name.
            break;
    }
    return QStringLiteral("english.lng");
}

const char* SampleCodePage(SampleLanguage sample) {
    switch (sample) {
        case SampleLanguage::ChineseGb2312:
            return "GB2312";
        case SampleLanguage::ChineseBig5:
            return "Big5";
        case SampleLanguage::English:
            break;
    }
    return "US-ASCII";
}

QByteArray SampleBytes(SampleLanguage sample) {
    // A function-local static, so the initialiser runs once even when several threads call this at
    // the same time.
    static const bool initialised = [] {
        InitLanguageSampleResources();
        return true;
    }();
    (void)initialised;
    QFile file(QStringLiteral(":/quillon/lang/samples/") + SampleFileName(sample));
    // A resource that cannot be opened gives empty bytes, which WriteTextFile would write as an
    // empty file.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

}  // namespace quillon
