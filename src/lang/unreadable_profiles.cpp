/*
 * Finds which of the settings file and the current language file are there but cannot be read as
 * profiles, and builds the start-up notice that names them. The notice's text comes from the
 * language file and, when that gives nothing, from the built-in sample whose file name matches the
 * current language file.
 */
#include "lang/unreadable_profiles.h"

#include "lang/ini.h"
#include "lang/language_apply.h"
#include "lang/language_samples.h"
#include "lang/language_state.h"
#include "lang/message_catalogue.h"
#include "lang/message_numbers.h"
#include "lang/profile_parser.h"
#include "platform/safe_file_read.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

bool IsUnreadable(const QString& path) {
    const FileReadFailure failure = ExaminePlainFile(path, kProfileSizeLimit);
    // Only these two failures count; any other result of ExaminePlainFile leaves the file off the
    // list.
    return failure == FileReadFailure::NotPlainFile || failure == FileReadFailure::TooLarge;
}

// The message from the stored sample the missing-file rule would write for
// the current language.
QString SampleMessage(int number) {
    const QString fileName = GetLastPathPart(CurrentLanguageFilePath()).toLower();
    // A file name that matches no sample falls back to the GB2312 Chinese sample; when several
    // match, the loop keeps the last one.
    SampleLanguage chosen = SampleLanguage::ChineseGb2312;
    for (const SampleLanguage sample : kSampleLanguages) {
        if (SampleFileName(sample) == fileName) chosen = sample;
    }
    const ParsedProfile sample = ParsedProfile::Parse(SampleBytes(chosen));
    QString text =
        sample.Value(QStringLiteral("Message"), QString::number(number)).value_or(QString());
    CutAtNul(text);
    return ExpandLineBreaks(text);
}

}  // namespace

QStringList UnreadableProfileFiles() {
    QStringList files;
    for (const QString& path : {IniFile(), CurrentLanguageFilePath()}) {
        // The contains check keeps one entry when both paths are the same.
        if (!files.contains(path) && IsUnreadable(path)) files.append(path);
    }
    return files;
}

QString UnreadableProfilesNotice(const QStringList& files) {
    QString text = GetMessage(msg::kUnreadableProfiles);
    if (text.isEmpty()) text = SampleMessage(msg::kUnreadableProfiles);
    for (const QString& file : files) text += QStringLiteral("\r\n") + file;
    return text;
}

}  // namespace quillon
