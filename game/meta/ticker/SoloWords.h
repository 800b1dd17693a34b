#pragma once
// The words the ticker screen borrows from the message table: the currency word (87), the count
// word (58) and the label word (57).
#include <string>

#include "game/localisation/LanguageMgr.h"

namespace solo_words {
inline std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }
inline std::string Currency() { return Msg(87); }
inline std::string Count() { return Msg(58); }
inline std::string Label() { return Msg(57); }
}  // namespace solo_words
