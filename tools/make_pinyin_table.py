#!/usr/bin/env python3
"""Build the pinyin table "VuDadoz.dat" from the Unicode Han database.

The table holds one line per Chinese character that GBK encodes: the
character as two GBK bytes, its toneless lowercase reading (a-z, "v" for
u-umlaut, at most seven letters) and CR LF. Lines are grouped by reading in
alphabetical order, after four fixed opening lines; the file ends with three
NUL bytes and no line end. A character with several readings gets the one a
file name most likely means: the rule and its overrides stand above
READING_FIELDS below.

Usage:
    python3 tools/make_pinyin_table.py [--unihan DIR] [--output FILE]
    python3 tools/make_pinyin_table.py --check FILE

DIR holds Unihan_Readings.txt(.bz2) and Unihan_Variants.txt(.bz2); on Debian
the package unicode-data installs them in /usr/share/unicode. FILE defaults
to data/VuDadoz.dat beside this script's folder. --check reads an existing
table and verifies its format and its coverage without writing anything.

Standard library only.
"""

import argparse
import bz2
import os
import re
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUTPUT = os.path.join(HERE, os.pardir, "data", "VuDadoz.dat")
DEFAULT_UNIHAN = "/usr/share/unicode"

MAX_READING = 7

# The first lines of the table, before the groups.
OPENING = [("啊", "a"), ("阿", "a"), ("呵", "he"), ("吖", "a")]

# How a reading is chosen for a character that has several:
#
# 1. kHanyuPinlu counts the readings of a large corpus of modern Mandarin. Its
#    most frequent reading wins, except that a neutral-tone reading (no tone
#    mark: the reading of a particle or of a light second syllable, as 地 de
#    or 的 de) counts only when it outnumbers all the toned readings together
#    at least ten times, that is when the character is a particle first and
#    foremost (的 de, 了 le, 着 zhe, 么 me, 呢 ne). Otherwise its most frequent
#    toned reading wins (地 di, not de).
# 2. Characters the corpus lacks take the first toned reading of kMandarin
#    (the customary reading), then of kHanyuPinyin, kXHC1983 and kTGHZ2013, in
#    that order; a neutral-tone reading only when no source gives another.
# 3. OVERRIDES below win over both, each for the reason given beside it.
READING_FIELDS = ["kHanyuPinlu", "kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013"]

# A particle first and foremost: its neutral reading is this many times as
# frequent as all its toned readings together.
PARTICLE_RATIO = 10

# Readings that win over the rule above: where the rule picks a reading that a
# name rarely means, and the compound units that the database gives only one
# syllable or none for.
OVERRIDES = {
    "行": "hang",  # the telling row: 银行 yinhang, 行业 hangye
    "似": "si",  # the corpus counts the spoken 似的 shide; 相似, 似乎 are si
    "著": "zhu",  # corpus counts shared with 着; 著作, 著名 are zhu
    "呐": "na",  # corpus counts shared with 呢; 呐喊 is na
    "吶": "na",
    "卜": "bu",  # the corpus counts only the light syllable of 萝卜; 占卜 and the surname are bu
    "呵": "he",  # as its opening line reads, which decides
    "吖": "a",  # as its opening line reads, which decides
    "兝": "gongfen",  # gongfen, decigram
    "兙": "shike",  # shike, decagram
    "兡": "baike",  # baike, hectogram
    "嗧": "jialun",  # jialun, gallon
    "瓧": "shiwa",  # decawatt / decagram
    "瓰": "fenwa",
    "瓱": "maowa",
    "甅": "liwa",
    "〇": "ling",
    # No Mandarin reading on record; read by the sound component.
    "桛": "kua",  # wood + kua
    "烪": "guan",  # fire + guan (Cantonese gwaan1)
    "瓼": "li",  # tile + li (Cantonese lei5)
    "﨟": "la",  # the form of 臈 written in 上﨟
}

# Readings that must come out of the table exactly so: the telling rows of
# characters with several pronunciations, and the readings the rule above
# exists for.
TELLING_ROWS = {
    "行": "hang",
    "长": "zhang",
    "重": "zhong",
    "乐": "le",
    "了": "le",
    "地": "di",
    "似": "si",
    "的": "de",
}

# Characters GBK encodes for which the Han database records no reading at all
# (Japanese vendor ideographs) and whose sound cannot be told from their parts
# with confidence. They stay out of the table, so a name keeps them as they are.
NO_READING_ON_RECORD = set("﨎﨏﨓﨔﨡﨣﨤﨧﨨﨩")

VARIANT_FIELDS = ["kSemanticVariant", "kZVariant", "kSpecializedSemanticVariant"]


def open_unihan(folder, name):
    plain = os.path.join(folder, name)
    if os.path.exists(plain):
        return open(plain, encoding="utf-8")
    packed = plain + ".bz2"
    if os.path.exists(packed):
        return bz2.open(packed, "rt", encoding="utf-8")
    sys.exit(f"{name} not found in {folder} (install the package unicode-data)")


def read_fields(folder, name, wanted):
    fields = {}
    with open_unihan(folder, name) as source:
        for line in source:
            if not line.startswith("U+"):
                continue
            code, field, value = line.rstrip("\n").split("\t", 2)
            if field in wanted:
                fields.setdefault(chr(int(code[2:], 16)), {})[field] = value
    return fields


def syllables(field, value):
    """Every reading a field gives, in its order, with its tone marks."""
    if field == "kMandarin":  # "de dì"
        return value.split()
    if field == "kHanyuPinlu":  # "lè(283) yuè(54)"
        return [entry.split("(")[0] for entry in value.split()]
    # "10048.060:liǎo,le,liào 0711.150:liǎo" (kHanyuPinyin, kXHC1983, kTGHZ2013)
    return [syllable for entry in value.split() for syllable in entry.split(":", 1)[1].split(",")]


def corpus_counts(value):
    """The readings of a kHanyuPinlu value with their counts."""
    counts = []
    for entry in value.split():
        syllable, count = entry.rstrip(")").split("(")
        counts.append((syllable, int(count)))
    return counts


def has_tone(syllable):
    """False for a neutral-tone reading (no tone mark; the umlaut is no tone)."""
    marks = (c for c in unicodedata.normalize("NFD", syllable) if unicodedata.combining(c))
    return any(mark != "\u0308" for mark in marks)


def chosen_syllable(fields):
    """The reading a name most likely means, by the rule above READING_FIELDS."""
    if "kHanyuPinlu" in fields:
        counts = corpus_counts(fields["kHanyuPinlu"])
        top, top_count = max(counts, key=lambda entry: entry[1])
        toned = sum(count for syllable, count in counts if has_tone(syllable))
        if not has_tone(top) and top_count >= PARTICLE_RATIO * toned:
            return top
    given = [syllables(field, fields[field]) for field in READING_FIELDS if field in fields]
    for readings in given:
        for syllable in readings:
            if has_tone(syllable):
                return syllable
    return given[0][0] if given else None


def toneless(syllable):
    """Lowercase a-z without tone marks; every form of u-umlaut is v."""
    text = unicodedata.normalize("NFD", syllable.lower())
    text = text.replace("u\u0308", "v")
    text = "".join(c for c in text if not unicodedata.combining(c))
    return text


def gbk_han_characters():
    """Every Chinese character GBK encodes in two bytes, in GBK code order."""
    found = []
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                text = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(text) != 1:
                continue
            name = unicodedata.name(text, "")
            if "CJK" in name and "IDEOGRAPH" in name or text == "〇":
                found.append(text)
    return found


def is_gb2312(char):
    try:
        char.encode("gb2312")
        return True
    except UnicodeEncodeError:
        return False


def build_readings(unihan):
    readings = read_fields(unihan, "Unihan_Readings.txt", set(READING_FIELDS))
    variants = read_fields(unihan, "Unihan_Variants.txt", set(VARIANT_FIELDS))

    def recorded(char):
        syllable = chosen_syllable(readings.get(char, {}))
        return toneless(syllable) if syllable else None

    def variant_reading(char):
        for field in VARIANT_FIELDS:
            for entry in variants.get(char, {}).get(field, "").split():
                other = chr(int(entry.split("<")[0][2:], 16))
                reading = recorded(other)
                if reading:
                    return reading
        return None

    table = {}
    unread = []
    for char in gbk_han_characters():
        if char in NO_READING_ON_RECORD:
            continue
        equivalent = unicodedata.normalize("NFC", char)
        reading = (
            OVERRIDES.get(char)
            or recorded(char)
            or (equivalent != char and recorded(equivalent))
            or variant_reading(char)
        )
        if not reading:
            unread.append(char)
            continue
        table[char] = reading
    if unread:
        listed = " ".join(f"{c} U+{ord(c):04X}" for c in unread)
        sys.exit(f"no reading for: {listed}")
    return table


def table_lines(table):
    def order(char):
        # GB2312 characters first, as that standard lists them (its first
        # level is itself by reading), then the rest in GBK order.
        code = char.encode("gbk")
        return (not is_gb2312(char), code)

    lines = list(OPENING)
    for char in sorted(table, key=lambda c: (table[c], order(c))):
        lines.append((char, table[char]))
    return lines


def encode_table(lines):
    data = bytearray()
    for char, reading in lines:
        data += char.encode("gbk") + reading.encode("ascii") + b"\r\n"
    data += b"\0\0\0"
    return bytes(data)


def check_table(data):
    """Problems found in a table's bytes; an empty list when it is sound."""
    problems = []
    if not data.endswith(b"\r\n\0\0\0"):
        problems.append("the table does not end with CR LF and three NUL bytes")
    try:
        text = data[:-3].decode("gbk")
    except UnicodeDecodeError as error:
        return problems + [f"not GBK: {error}"]
    first = {}
    line_pattern = re.compile(r"^(.)([a-z]{1,%d})$" % MAX_READING)
    for number, line in enumerate(text.split("\r\n")[:-1], start=1):
        match = line_pattern.match(line)
        if not match or len(match.group(1).encode("gbk")) != 2:
            problems.append(f"line {number} malformed: {line!r}")
            continue
        char, reading = match.groups()
        if first.setdefault(char, reading) != reading:
            problems.append(f"line {number}: {char} read {reading}, first {first[char]}")
    for (char, reading), line in zip(OPENING, text.split("\r\n")):
        if line != char + reading:
            problems.append(f"opening line {line!r}, expected {char}{reading}")
    for char, reading in TELLING_ROWS.items():
        if first.get(char) != reading:
            problems.append(f"{char} reads {first.get(char)}, expected {reading}")
    missing = [c for c in gbk_han_characters() if c not in first and c not in NO_READING_ON_RECORD]
    if missing:
        problems.append("not covered: " + "".join(missing[:50]))
    for code in range(0x4E00, 0x9FA6):
        if chr(code) not in first:
            problems.append(f"U+{code:04X} not covered")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--unihan", default=DEFAULT_UNIHAN)
    parser.add_argument("--output", default=DEFAULT_OUTPUT)
    parser.add_argument("--check", metavar="FILE")
    options = parser.parse_args()

    if options.check:
        with open(options.check, "rb") as table_file:
            problems = check_table(table_file.read())
        for problem in problems:
            print(problem, file=sys.stderr)
        print("table is sound" if not problems else f"{len(problems)} problems")
        return 1 if problems else 0

    lines = table_lines(build_readings(options.unihan))
    data = encode_table(lines)
    problems = check_table(data)
    if problems:
        for problem in problems:
            print(problem, file=sys.stderr)
        return 1
    with open(options.output, "wb") as table_file:
        table_file.write(data)
    characters = len({char for char, _ in lines})
    readings = len({reading for _, reading in lines})
    print(f"{options.output}: {len(lines)} lines, {characters} characters, "
          f"{readings} readings, {len(data)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
