#pragma once
// A reveal card: shows one drawn equipment item, skill, pet or relic and flips open. A card
// marked open-pending opens itself on its first shown frame with the pop sound; a tap without
// the mark opens it silently and marks it, so it opens once more, with the sound, a frame later.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EquipItemStar;

class EquipItemBox : public tv::Component {
 public:
  // The card template, registered by RegisterRevealCardTemplate.
  static constexpr std::string_view kTemplate = "UI/EquipItemBox";

  tv::Handle<tv::Text> GradeText;
  tv::Handle<tv::Image> ItemImage;
  tv::Handle<tv::Image> BackImage;
  bool IsClick = false;
  tv::Handle<tv::GameObject> OpenParticle;
  tv::Handle<tv::ParticleSystem> particles;
  tv::Handle<EquipItemStar> StarSc;
  int m_type = 0;
  int m_index = 0;

  void Update() override;

  void OnRefresh(int type, int index);
  void OnRefreshSkill(int index);
  void OnRefreshPet(int index);
  void OnRefreshRelics(int index);
  void IsAutoClick() { IsClick = true; }
  void OnOpenClick();
  void StarSetting(int /*StarCount*/) {}

 private:
  void SetFrame(const std::string& letter);
};

// The card template: grade text, icon, frame, open particle, particles, the star row, an
// animator for "Open" and a button that opens the card.
void RegisterRevealCardTemplate();
