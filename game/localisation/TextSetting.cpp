/*
 * Gathers what a text setter needs before it writes, so that the setters share one lookup and one
 * way of reporting failure.
 */
#include "game/localisation/TextSetting.h"

#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "game/localisation/LanguageMgr.h"

namespace text_setting {

Target Find(const tv::Component& setter, std::string_view setterName) {
  const std::string where = std::string(setterName) + " on \"" + setter.gameObject().name + "\"";
  auto* text = setter.GetComponent<tv::Text>();
  if (!text) {
    tv::Log::Error(where + ": no Text on the object, nothing to set");
    // Both pointers stay null here, which lets callers test only the text before using the
    // manager.
    return {};
  }
  const LanguageMgr* manager = LanguageMgr::current.Get();
  if (!manager) {
    tv::Log::Error(where + ": no live LanguageMgr yet; create it before the scene's texts");
    return {};
  }
  return {text, manager};
}

}  // namespace text_setting
