/*
 * Fetches message text by index, treating a negative index as no message.
 */
#include "game/state/RulesMsg.h"

#include "game/localisation/LanguageMgr.h"

std::string RulesMsg(int index) {
  if (index < 0) return {};
  if (LanguageMgr* mgr = LanguageMgr::current.Get()) return mgr->GetMsg(index);
  return {};
}
