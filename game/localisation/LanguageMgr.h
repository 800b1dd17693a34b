#pragma once
// Every text the player sees is a numbered message; LanguageMgr answers a number with the text
// of the device's language: Japanese and Korean have their own tables, every other language
// reads English. There is no language setting inside the game.
//
// The tables are constant data compiled into the program, so a lookup reads nothing of the
// instance: a component created right after the manager can ask at once. Callers go through
// the scene's manager, as everywhere in the game:
//   text = LanguageMgr::current->GetMsg(1084);
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "platform/device/Device.h"

class LanguageMgr : public tv::Component {
 public:
  static inline tv::Current<LanguageMgr> current;

  void Awake() override;

  // The message in the device's current language; the empty string for an index outside the
  // catalogue. An entry that is empty in that language stays empty (no other language stands in).
  std::string GetMsg(int iIndex) const;
  // Read from the device on every call, so a language change shows in the next lookup.
  tv::SystemLanguage GetMyLanguage() const;

 private:
  static std::string GetKorean(int iIndex);
  static std::string GetJapan(int iIndex);
  static std::string GetEnglish(int iIndex);
};
