#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <optional>

namespace quillon {

// The syntax of profile files (the settings file and the language files), in
// one place so the reader and the writer always agree on what a line means.

// One line of a file as bytes: where its text starts, how long it is, and how
// many line-end bytes follow (2 for CR LF, 1 for LF or CR, 0 at the end).
struct ProfileLineSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype endLength = 0;
};

// Splits at CR LF, LF and lone CR. A file without a final line end gives a
// last line with endLength 0; an empty file gives no lines.
QList<ProfileLineSpan> SplitProfileLines(QByteArrayView bytes);

// The line end the file uses first, for lines added to it; CR LF when the
// file has none.
QByteArray DetectLineEnd(QByteArrayView bytes);

// What one line is. Leading blanks are ignored. "[name]" opens a section
// (the name runs to the first "]", or to the end of the line without one); a
// line starting with ";" is a comment; any other non-blank line is an entry,
// key before the first "=" and value after it, both without surrounding
// blanks, the value without one pair of enclosing ' or " marks. A line
// without "=" is an entry with an empty value.
struct ProfileLine {
    enum class Kind { Blank, Comment, Section, Entry };
    Kind kind = Kind::Blank;
    QString name;  // section name or key
    QString value;
};
ProfileLine ClassifyProfileLine(QStringView line);

// Decodes the lines of a file in the system code page one by one, so a bad
// byte can never swallow a line end.
class ProfileLineDecoder {
  public:
    ProfileLineDecoder();
    QString Decode(QByteArrayView line);

  private:
    QStringDecoder decoder_;
};

// A whole file, parsed for lookups: the first section of each name and the
// first entry of each key in it, names compared without regard to case.
class ParsedProfile {
  public:
    static ParsedProfile Parse(QByteArrayView bytes);

    // The value, or nothing when the section or the key is missing.
    std::optional<QString> Value(const QString& section, const QString& key) const;

  private:
    QHash<QString, QHash<QString, QString>> sections_;
};

// Names as they are compared.
QString FoldProfileName(const QString& name);

}  // namespace quillon
