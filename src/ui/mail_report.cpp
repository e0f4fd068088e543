/*
 * Builds the feedback mail text. GatherMailFacts collects this machine's facts, BuildMailReport
 * turns them into the encoded body part, and MailAddressText puts the mailto address and subject
 * in front of it. A fact that is missing drops its line.
 */
#include "ui/mail_report.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "lang/language_state.h"
#include "lang/maker_addresses.h"
#include "platform/program_info.h"
#include "platform/system_facts.h"
#include "textutil/path_functions.h"

namespace quillon {
namespace {

struct NoteLines {
    const char* first;
    const char* second;
};

NoteLines NoteLinesFor(const QString& language) {
    // The language name must match exactly; any other value gets the English lines.
    if (language == QLatin1String("chinesegb2312")) {
        return {"下面的信息可以帮助作者更好地解答用户的问题，",
                "如果用户觉得不适合或不需要提供给作者，请直接删除："};
    }
    if (language == QLatin1String("chinesebig5")) {
        return {"下面的訊息可以幫助作者更好地解答使用者的問題，",
                "如果使用者覺得不適合或不需要提供給作者，請直接刪除："};
    }
    return {"The following infomation can help the author to answer user's question,",
            "but if user don't want to provide them,delete them,please"};
}

std::optional<QSize> PrimaryScreenPixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    // The logical size is multiplied by the pixel ratio, so 1280 by 720 at ratio 1.5 gives 1920 by
    // 1080.
    const QSizeF physical = QSizeF(screen->size()) * screen->devicePixelRatio();
    return QSize(static_cast<int>(std::lround(physical.width())),
                 static_cast<int>(std::lround(physical.height())));
}

}  // namespace

QString BuildMailReport(const MailFacts& facts) {
    // Every line break is written as the encoded %0D%0A, because the text goes into a mailto
    // address.
    const QString br = QString::fromLatin1(kMailLineBreak);
    const NoteLines notes = NoteLinesFor(facts.curLanguage);

    QString report = QStringLiteral("&body=") + br.repeated(5);
    report += facts.dateTime + br;
    report += QString::fromUtf8(notes.first) + br;
    report += QString::fromUtf8(notes.second) + br;
    report += QString(35, QLatin1Char('-')) + br;
    if (facts.programSize) {
        report +=
            facts.programName + QStringLiteral(" Size=") + QString::number(*facts.programSize) + br;
    }
    report += QStringLiteral("Operating System=") + facts.osName + QLatin1Char(' ') +
              facts.osVersion + br;
    report += QStringLiteral("CharSet=") + facts.localeText + br;
    if (facts.screen) {
        // Written as width*height, for example 1920*1080, as the report's last line with no break
        // after it.
        report += QStringLiteral("Screen Resolution=") + QString::number(facts.screen->width()) +
                  QLatin1Char('*') + QString::number(facts.screen->height());
    }
    return report;
}

QString MailAddressText(const MailFacts& facts) {
    // The report begins with &body=, so it follows the subject as a second query parameter.
    return QStringLiteral("mailto:") +
           QString::fromLatin1(kMailAddress.data(), static_cast<qsizetype>(kMailAddress.size())) +
           QStringLiteral("?subject=Suggestion about Quillon ") + GetVersionText(true) +
           BuildMailReport(facts);
}

MailFacts GatherMailFacts() {
    MailFacts facts;
    facts.dateTime = GeneralDateTimeText(QDateTime::currentDateTime(), QLocale::system());
    facts.curLanguage = Language().curLanguage;
    facts.programName = ProgramBaseName();
    // The executable as it lies in the program folder.
    const QFileInfo program(AddBackslash(ProgramFolder()) +
                            QFileInfo(ProgramFilePath()).fileName());
    // A path that is not a regular file gives no size, and the report then leaves out the program
    // line.
    if (program.isFile()) facts.programSize = program.size();
    facts.osName = GetOSName();
    facts.osVersion = GetOSVersionNumber();
    facts.localeText = GetLocaleText();
    // Null when there is no primary screen, which drops the resolution line.
    facts.screen = PrimaryScreenPixels();
    return facts;
}

}  // namespace quillon
