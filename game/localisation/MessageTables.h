#pragma once
// The message catalogue as constant data. The definitions are generated at build time from
// data/messages.tsv (see CMakeLists.txt); LanguageMgr is the only reader.
#include <string_view>

namespace message_tables {

inline constexpr int kMessageCount = 1302;

extern const std::string_view kEnglish[kMessageCount];
extern const std::string_view kKorean[kMessageCount];
extern const std::string_view kJapanese[kMessageCount];

}  // namespace message_tables
