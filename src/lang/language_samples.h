#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace quillon {

// The three language files the program carries and writes out when they are
// missing. Their bytes are built by tools/make_language_samples.py.
enum class SampleLanguage { ChineseGb2312, ChineseBig5, English };

inline constexpr std::array<SampleLanguage, 3> kSampleLanguages = {
    SampleLanguage::ChineseGb2312, SampleLanguage::ChineseBig5, SampleLanguage::English};

// "chinesegb2312.lng", "chinesebig5.lng", "english.lng".
QString SampleFileName(SampleLanguage sample);

// The code page the sample is stored in: "GB2312", "Big5", "US-ASCII".
const char* SampleCodePage(SampleLanguage sample);

// The stored bytes, exactly as they are written to disk.
QByteArray SampleBytes(SampleLanguage sample);

}  // namespace quillon
