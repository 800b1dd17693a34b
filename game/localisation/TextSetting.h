#pragma once
// The shared step of the text setters: find the Text on the setter's object and the live
// LanguageMgr, or say in the log which one is missing (a scene built in the wrong order).
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LanguageMgr;

namespace text_setting {

struct Target {
  tv::Text* text = nullptr;
  const LanguageMgr* manager = nullptr;
};

// Both pointers set, or both null after one error line naming the setter and its object.
Target Find(const tv::Component& setter, std::string_view setterName);

}  // namespace text_setting
