/*
 * Fills a reveal card with one drawn item and plays its opening. One of the four refresh methods
 * sets the picture, text and frame, and opening then works the same for each kind. IsClick links a
 * tap or an automatic open to Update, which opens the card and clears the flag. The template
 * function at the end builds the card's objects and wires its handles and button.
 */
#include "game/meta/EquipItemBox.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/EquipItemSlot.h"
#include "game/meta/ItemSlotTemplates.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/GameDataManager.h"
#include "game/state/Grades.h"
#include "game/state/ImageManager.h"
#include "game/state/PlayDataManager.h"

namespace {

constexpr int kIncreaseMsg = 1046;
// Relics 0..14 are the A relics, framed "S"; the B relics from 15 on are framed "SS".
constexpr int kFirstBRelic = 15;
constexpr float kParticleAlpha = 0.3f;
constexpr float kCardSize = 100.0f;

void SetImage(const tv::Handle<tv::Image>& image, ImageManager::SpriteRef sprite) {
  if (tv::Image* i = image.Get()) i->sprite = std::move(sprite);
}

void SetGradeText(const tv::Handle<tv::Text>& text, const GradeLabel& grade) {
  if (tv::Text* t = text.Get()) {
    t->text = grade.letter;
    t->color = grade.color;
  }
}

}  // namespace

// The flag is cleared after the call because OnOpenClick sets it again. Clearing it first would
// leave it set and reopen the card every frame.
void EquipItemBox::Update() {
  if (!IsClick) return;
  OnOpenClick();
  IsClick = false;
}

void EquipItemBox::SetFrame(const std::string& letter) {
  if (ImageManager* images = ImageManager::current.Get()) SetImage(BackImage, images->GetGradeFrameImage(letter));
}

// Equipment is the one kind that uses the type, the star row and the particle tint. The grade
// comes from the index alone, so items of different types with the same index share a letter and
// colour.
void EquipItemBox::OnRefresh(int type, int index) {
  m_type = type;
  m_index = index;
  if (EquipItemStar* stars = StarSc.Get()) stars->Refresh(index);
  if (ImageManager* images = ImageManager::current.Get()) SetImage(ItemImage, images->GetEquipImage(type, index));
  const GradeLabel grade = EquipGrade(index);
  SetGradeText(GradeText, grade);
  SetFrame(grade.letter);
  if (tv::ParticleSystem* p = particles.Get()) {
    p->startColor = grade.color;
    // The colour assignment above also overwrites alpha, so the transparency has to be set after
    // it.
    p->startColor.a = kParticleAlpha;
  }
}

// Without a grade for this index the text keeps its earlier content, and the frame follows
// whatever the text then holds.
void EquipItemBox::OnRefreshSkill(int index) {
  m_index = index;
  if (ImageManager* images = ImageManager::current.Get()) SetImage(ItemImage, images->GetSkillImage(index));
  if (const auto grade = SkillGrade(index)) SetGradeText(GradeText, *grade);
  if (tv::Text* t = GradeText.Get()) SetFrame(t->text);
}

void EquipItemBox::OnRefreshPet(int index) {
  m_index = index;
  if (ImageManager* images = ImageManager::current.Get()) SetImage(ItemImage, images->GetPetImage(index));
  if (const auto grade = PetGrade(index)) SetGradeText(GradeText, *grade);
  if (tv::Text* t = GradeText.Get()) SetFrame(t->text);
}

// A relic shows the name of the stat it raises where other cards show a grade letter. The frame
// therefore cannot be read from the text and is chosen from the index: 14 gives "S", 15 gives
// "SS".
void EquipItemBox::OnRefreshRelics(int index) {
  m_index = index;
  if (ImageManager* images = ImageManager::current.Get()) SetImage(ItemImage, images->GetRelicsImage(index));
  if (tv::Text* t = GradeText.Get()) {
    const std::string stat = (GameDataManager::current && PlayDataManager::current)
                                 ? GameDataManager::current->PowerTypeName(PlayDataManager::current->GetRelicsState(index))
                                 : std::string();
    const std::string increase = LanguageMgr::current ? LanguageMgr::current->GetMsg(kIncreaseMsg) : std::string();
    t->text = stat + " " + increase + "\n";
  }
  SetFrame(index < kFirstBRelic ? "S" : "SS");
}

void EquipItemBox::OnOpenClick() {
  // The sound depends on the flag's value before this call, so this test must stay above the
  // assignment.
  if (IsClick)
    if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::POP, 1.0f);
  IsClick = true;
  if (tv::Animator* animator = gameObject().GetComponent<tv::Animator>()) animator->SetTrigger("Open");
  if (tv::GameObject* particle = OpenParticle.Get()) particle->SetActive(true);
}

void RegisterRevealCardTemplate() {
  tv::Templates::Register(std::string(EquipItemBox::kTemplate), [](tv::GameObject& root) {
    auto makeChild = [&root](const char* name) { return tv::GameObject::Create(name, &root); };
    tv::GameObject* grade = makeChild("GradeText");
    tv::GameObject* icon = makeChild("ItemImage");
    tv::GameObject* frame = makeChild("BackImage");
    tv::GameObject* openFx = makeChild("OpenParticle");
    // Starts hidden; OnOpenClick switches it on.
    openFx->SetActive(false);
    tv::GameObject* fx = makeChild("particles");
    // The card's rectangle: the box window lays its cards out by it.
    root.AddComponent<tv::RectTransform>(tv::Vector2{kCardSize, kCardSize});
    root.AddComponent<tv::Image>();
    root.AddComponent<tv::Animator>();
    auto* card = root.AddComponent<EquipItemBox>();
    card->GradeText = grade->AddComponent<tv::Text>()->handle<tv::Text>();
    card->ItemImage = icon->AddComponent<tv::Image>()->handle<tv::Image>();
    card->BackImage = frame->AddComponent<tv::Image>()->handle<tv::Image>();
    card->OpenParticle = openFx->handle();
    card->particles = fx->AddComponent<tv::ParticleSystem>()->handle<tv::ParticleSystem>();
    // With a card size of 100, the star row is offset by -40 on the vertical axis.
    card->StarSc = AddStarRow(root, {0.0f, -kCardSize * 0.4f})->handle<EquipItemStar>();
    // The listener holds a handle instead of a raw pointer and looks the card up at each click, so
    // a click after the card is gone does nothing.
    root.AddComponent<tv::Button>()->onClick.AddListener([handle = card->handle<EquipItemBox>()] {
      if (EquipItemBox* c = handle.Get()) c->OnOpenClick();
    });
  });
}
