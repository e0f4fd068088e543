#pragma once

#include <QString>
#include <memory>

#include "lang/profile_parser.h"

namespace quillon {

// Parsed profile files, kept so that a language switch (some 150 lookups in
// one file) reads and parses the file once. A file is looked at (stat) on
// every lookup and parsed again as soon as it changed; while its last change
// is so recent that the file system's time stamps could hide a further one,
// its bytes are read and compared on every lookup. Lookups therefore always
// answer as a fresh read of the file would.

// The parsed file, or null when it is missing, not a plain file, larger than
// kProfileSizeLimit (platform/safe_file_read.h) or unreadable. A pipe or a
// device is never waited on or read.
std::shared_ptr<const ParsedProfile> LoadProfile(const QString& path);

// Drops what is kept for the path (after writing it).
void ForgetProfile(const QString& path);

// Rounds the file time stamps the cache sees down to the given step, as a
// file system with coarse time stamps (FAT: 2 s) would; 0 restores them.
void SetTimeStampStepForTesting(qint64 stepNs);

}  // namespace quillon
