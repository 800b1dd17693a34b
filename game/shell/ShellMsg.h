#pragma once
// The shell's message lookup: the live LanguageMgr's text for `index`, or the empty text when
// no manager is alive (a scene built without one shows blanks rather than failing).
#include <string>

std::string ShellMsg(int index);
