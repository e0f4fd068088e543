#pragma once

#include <QString>

namespace quillon {

// The program's one rule for numbered names: variant N of "name.ext" is
// "name(N).ext", numbered before the last dot of the file name (a dot in a
// folder name never counts, so no variant leads into another folder), N
// from 1 to 2^31 - 1, written without leading zeros. It works on a full
// path or a bare name alike.
class NumberedName {
  public:
    explicit NumberedName(const QString& path);

    // Variant `number`; 0 gives the path itself.
    QString Variant(qint64 number) const;

    // The number of a numbered variant, "head(N)tail" -> N, with `base` set
    // to the path it is a variant of ("head" + "tail"); 0, with `base` set to
    // the path itself, for any other path.
    static qint64 Parse(const QString& path, QString* base);

    static constexpr qint64 kLargest = 2147483647;

  private:
    QString path_;
    QString head_;  // before the file name's last dot
    QString tail_;  // that dot and what follows; empty without a dot
};

}  // namespace quillon
