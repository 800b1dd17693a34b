#pragma once
// The templates of the hit feedback: the floating damage number (made under the UI canvas by
// GameDataManager.CreateDamageText) and the hit-point bar a fighter carries.
inline constexpr const char* kDamageTextTemplate = "UI/DamageText";
inline constexpr const char* kWorldHpBarTemplate = "UI/WorldHpBar";

void RegisterHitFeedbackTemplates();
