/*
 * Looks the language manager up anew on each call and keeps no pointer to it.
 */
#include "game/shell/ShellMsg.h"

#include "game/localisation/LanguageMgr.h"

std::string ShellMsg(int index) {
  if (LanguageMgr* language = LanguageMgr::current.Get()) return language->GetMsg(index);
  return {};
}
