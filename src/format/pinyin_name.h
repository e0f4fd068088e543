#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "format/pinyin_table.h"

namespace quillon {

class DoubleByteTest;
class UserHost;

// "VuDadoz.dat" in the folder of the delivered files: the program folder, or
// share/quillon for an installed program (ReadOnlyDataFolder).
QString PinyinTablePath();

// The notice shown, once for every name that meets it, when the table file
// is missing.
QString MissingPinyinTableTitle();
QString MissingPinyinTableText(const QString& tablePath);

// Whether the table's code page (GBK, whatever the system's) writes the
// character with two bytes, so a name converts alike under every locale.
// Chinese characters and full-width forms are; ASCII is not, and neither is
// a character GBK cannot write.
bool IsDoubleByteChar(QChar c);

// All bytes of a file decoded with the system code page, or with the named
// one. A path that is blank gives an empty text; nullopt when the file
// cannot be opened or read.
std::optional<QString> ReadWholeFile(const QString& path, const char* codePage = nullptr);

// The whole table file as text. The table is GBK by its format, whatever the
// system code page, so it is always decoded as such.
std::optional<QString> ReadPinyinTable(const QString& path);

// Turns Chinese characters into toneless lowercase pinyin with the table
// file at one path. Checks that the file exists at every call, but reads and
// indexes it only when it changed.
class PinyinNamer {
  public:
    explicit PinyinNamer(QString tablePath, TableFileReader read = {});
    ~PinyinNamer();

    // The converted text; nullopt when the table file is missing, after the
    // notice was shown through `host` (when given). A table that exists but
    // cannot be read leaves the text as it was.
    std::optional<QString> Convert(const QString& text, UserHost* host);

    const QString& tablePath() const { return tablePath_; }

  private:
    QString tablePath_;
    PinyinTableCache cache_;
    std::unique_ptr<DoubleByteTest> doubleByte_;  // GBK's, as the table's
};

// The namer of the table at `tablePath`, kept for the life of the program
// (one at a time), so its index serves every name of every run.
PinyinNamer& SharedPinyinNamer(const QString& tablePath);

// The conversion with the table next to the program. The notice for a
// missing table goes to `host`.
std::optional<QString> GetPinyinName(const QString& text, UserHost* host = nullptr);

// The steps after the lookup: the separators dropped, the cut at 15 whole
// characters (a surrogate pair is one) and the lower-casing.
QString FinishPinyinName(const QString& joined);

}  // namespace quillon
