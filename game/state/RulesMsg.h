#pragma once
// Message text for the stat names and prints: the live LanguageMgr's text, or the empty text
// when no manager is alive (a print made without one shows blank names rather than failing).
#include <string>

std::string RulesMsg(int index);
