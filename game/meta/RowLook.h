#pragma once
// What the upgrade, relic and achievement rows share: how a row shows whether it can act, and
// the value texts of its stat.
#include <string>

#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace row_look {

// The face of a button that cannot act.
inline constexpr tv::Color kDimmed{0.3f, 0.3f, 0.3f, 0.3f};

// Active: the price in `activeText` and the face white; otherwise the price red, the face dimmed.
void SetButtonActive(const tv::Handle<tv::Text>& price, const tv::Handle<tv::Image>& face, bool isActive,
                     tv::Color activeText = tv::Color::white());

// The platform's default number text (15 significant digits, "." as separator).
std::string Plain(double value);
// 100 x value as a plain number (no "%").
std::string Hundredfold(double value);

void SetText(const tv::Handle<tv::Text>& widget, std::string value);
void SetColor(const tv::Handle<tv::Text>& widget, tv::Color color);

}  // namespace row_look
