/*
 * Runs the arena opponent as an automatic fighter built from a snapshot of figures. Init takes a
 * given snapshot and InitAI a generated one; both pass through DefaultSetting, which builds the
 * model, sets the hit points and starts the skill routine. Update then finds, faces and follows a
 * Player-tagged target, while hits, heals and buffs wait for the model's animation events. A
 * started skill sets StopAI, which holds Update back until SkillEnd or a time limit clears it, and
 * stopPlayer switches the fighter off.
 */
#include "game/battle/PlayerNetWork.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/battle/ArenaRules.h"
#include "game/battle/HealthObject.h"
#include "game/battle/NicknameList.h"
#include "game/battle/PlayerAnimEvent.h"
#include "game/battle/SkillManager.h"
#include "game/battle/SkillObject.h"
#include "game/battle/StageUIInfo.h"
#include "game/state/GameDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kMeleeBudget = 3;
// A roll of 200 deals 200 to the aimed fighter and 60 to another one caught by the same blow.
constexpr double kSplashShare = 0.3;
constexpr float kFrontReach = 2.0f;
constexpr int kBuffEffectA = 6;
constexpr int kBuffEffectB = 12;
// The buff is a factor on damage, so no buff is 1 and not 0.
constexpr double kNoBuff = 1.0;
constexpr float kDeathAnimationSpeed = 0.5f;
constexpr std::uint8_t kOpponentHealthKind = 3;
constexpr float kNoSkillCoolTime = 20.0f;
constexpr const char* kAutoSkillRoutine = "AutoSkill";

// The living hero-side fighter behind a tag-search entry, or nullptr once it has been destroyed
// or re-tagged meanwhile (a hit in the same walk can end the duel).
HealthObject* LivePlayer(tv::GameObject* object) {
  if (object->IsDestroyed() || !object->CompareTag("Player")) return nullptr;
  return object->GetComponent<HealthObject>();
}

}  // namespace

// setUp_ keeps an enable that comes before any snapshot from starting the skills; DefaultSetting
// starts them in that case.
void PlayerNetWork::OnEnable() {
  // Hiding the object (the versus intro does) ends its routines: the skills start again when
  // it is shown, unless the opponent has already been stopped.
  if (setUp_ && !stopped_) StartAutoSkill();
}

void PlayerNetWork::Update() {
  const float dt = tv::Time::deltaTime();
  if (StopAI) {
    if (animator) animator->speed = 1.0f;
    // Counts how long the freeze has lasted. If the skill's SkillEnd event does not arrive, for
    // instance because its animation was cut off, the fighter is released after kFreezeRelease
    // seconds.
    stopaiTimer += dt;
    if (stopaiTimer >= kFreezeRelease) {
      StopAI = false;
      stopaiTimer = 0.0f;
    }
    return;
  }
  stopaiTimer = 0.0f;
  // The snapshot's speed applies only while the attack flag is set, so running keeps the normal
  // pace. The condition also covers a missing snapshot, which gives 1.
  if (animator) animator->speed = animator->GetBool("Atk") && recvinfo ? recvinfo->TotalSpeed : 1.0f;
  AutoAtkTimer += dt;
  if (AutoAtkTimer >= kSearchEvery) {
    AutoAtkTimer = 0.0f;
    // Unlike a pet, the opponent keeps its target until the handle empties or OnAttack drops it; a
    // nearer fighter does not draw it away.
    if (!target) FindEnemy();
  }
  if (target) MoveFollow();
}

// ---- Set-up ----

void PlayerNetWork::Init(const PVPINFO& info) {
  // Stored before DefaultSetting, which reads the skin's equipment and the hit points from it.
  recvinfo = info;
  DefaultSetting();
  // The ranking counts from 0 and is shown from 1: ranking 0 gives a nameplate starting with "1.".
  // A missing name leaves just the number and the dot.
  nameplate_ = tv::text::FormatInt(info.ranking + 1) + "." + info.name.value_or(std::string());
  // The name is another player's typing: it must show as typed, never restyle a label.
  if (NameText) NameText->text = tv::EscapeMarkup(nameplate_);
}

void PlayerNetWork::InitAI() {
  recvinfo = arena::GeneratedSnapshot();
  DefaultSetting();
  nameplate_ = "?." + GetRandName();
  if (NameText) NameText->text = tv::EscapeMarkup(nameplate_);
  if (StageUIInfo::current) StageUIInfo::current->SetMainStageText(tv::EscapeMarkup(nameplate_));
}

void PlayerNetWork::DefaultSetting() {
  // Both handles are needed before SkinChange, which reaches HpFullRefresh through ItemEquip and
  // would find no health object there.
  if (auto* nav = GetComponent<tv::NavMeshAgent>()) m_Nav = nav->handle<tv::NavMeshAgent>();
  if (auto* health = GetComponent<HealthObject>()) PlayerHealth = health->handle<HealthObject>();
  SkinChange();
  // ItemEquip sets the hit points only when the model and its relay exist. This call sets them
  // even when the model failed to load.
  HpFullRefresh(true);
  setUp_ = true;
  StartAutoSkill();
}

void PlayerNetWork::SkinChange() {
  if (tv::GameObject* old = CurrentSkin.Get()) tv::Destroy(old);
  // Cleared before loading, so that a failed load leaves no handle to the old model. The code that
  // uses the animator and the relay accepts empty handles.
  CurrentSkin.Reset();
  CurrentPlayer.Reset();
  animator.Reset();
  const std::string path = "HeroChar/" + tv::text::FormatInt(GetPlayerSkin());
  const auto prefab = tv::Resources::Load<tv::TemplateRef>(path);
  tv::GameObject* model = prefab ? prefab->Instantiate(transform().position(), transform().rotation(), &gameObject()) : nullptr;
  if (!model) {
    tv::Log::Error("PlayerNetWork: no hero model at " + path);
    return;
  }
  CurrentSkin = model->handle();
  if (auto* relay = model->GetComponent<PlayerAnimEvent>()) CurrentPlayer = relay->handle<PlayerAnimEvent>();
  ItemEquip();
  if (auto* controller = model->GetComponent<tv::Animator>()) animator = controller->handle<tv::Animator>();
  model->SetActive(true);
}

void PlayerNetWork::ItemEquip() {
  PlayerAnimEvent* relay = CurrentPlayer.Get();
  if (!relay || !recvinfo) return;
  relay->ChangeWeapon(recvinfo->WeaponIndex);
  relay->ChangeShiled(recvinfo->shiedIndex);
  HpFullRefresh(true);
}

void PlayerNetWork::HpFullRefresh(bool /*FullChange*/) {
  HealthObject* health = PlayerHealth.Get();
  if (!health || !recvinfo) return;
  // The parameter is ignored: each call starts again from the snapshot's hit points.
  health->InitHp(recvinfo->myHp);
  health->SetBoss(kOpponentHealthKind);
}

std::string PlayerNetWork::GetPlayerName() const { return nameplate_; }

double PlayerNetWork::GetCurrentHp() const {
  // Falls back to a component lookup because the handle is empty until DefaultSetting has run.
  const HealthObject* health = PlayerHealth ? PlayerHealth.Get() : GetComponent<HealthObject>();
  return health ? health->GetCurrentHp() : 0.0;
}

void PlayerNetWork::stopPlayer() {
  StopAI = true;
  // Outlasts StopAI: OnEnable and SkillEnd both test it, so neither showing the object again nor a
  // late skill event sets the fighter going.
  stopped_ = true;
  StopAllCoroutines();
  // StopAllCoroutines has already ended the buff timer, so the handle to it is dropped as well.
  buffRoutine_ = {};
  if (animator) {
    animator->speed = kDeathAnimationSpeed;
    animator->SetTrigger("Die");
  }
  // A stopped fighter walks no further, and its agent no longer holds it on the ground, so a
  // dead one sinks as it dissolves.
  if (m_Nav) m_Nav->SetEnabled(false);
  // Ends Update, which would otherwise put the animation speed back to 1 during the death
  // animation and clear StopAI after the time limit.
  SetEnabled(false);
}

std::string PlayerNetWork::GetRandName() {
  const std::vector<std::string>& names = nickname_list::Entries();
  // The draw counts from 1 and the list from 0, so a draw of 1 takes entry 0. A draw of 0 would
  // wrap to a huge index, which the bounds check also catches.
  const int r = tv::Random::Range(arena::kNicknameDraw.min, arena::kNicknameDraw.maxExclusive);
  const size_t entry = static_cast<size_t>(r - 1);
  if (entry >= names.size()) {
    tv::Log::Error("PlayerNetWork: the nickname list has no entry " + tv::text::FormatInt(r - 1));
    return std::string();
  }
  return names[entry];
}

// ---- Targeting and hits ----

void PlayerNetWork::FindEnemy() {
  // Dropped first, so a search with nobody inside kSearchRadius ends without a target and Update
  // tries again after kSearchEvery.
  target.Reset();
  TargetDistance = std::numeric_limits<float>::infinity();
  const tv::Vector3 here = transform().position();
  for (tv::GameObject* candidate : tv::FindGameObjectsWithTag("Player")) {
    if (candidate->IsDestroyed()) continue;
    const float d = tv::Vector3::Distance(candidate->transform().position(), here);
    if (d < kSearchRadius && d < TargetDistance) {
      TargetDistance = d;
      target = candidate->handle();
    }
  }
}

void PlayerNetWork::MoveFollow() {
  tv::GameObject* followed = target.Get();
  if (!followed) return;
  const tv::Vector3 at = followed->transform().position();
  const tv::Vector3 here = transform().position();
  transform().LookAt({at.x, here.y, at.z});
  if (tv::Vector3::Distance(at, here) < kMeleeRange) {
    if (m_Nav) m_Nav->Stop();
    if (animator) {
      animator->SetBool("Atk", true);
      animator->SetBool("Run", false);
    }
  } else {
    if (animator) {
      animator->SetBool("Atk", false);
      animator->SetBool("Run", true);
    }
    if (m_Nav) {
      // The agent may still be stopped from melee range or a skill, so it is resumed before it
      // gets its new destination.
      m_Nav->Resume();
      m_Nav->SetDestination(at);
    }
  }
}

void PlayerNetWork::OnAttack() {
  if (!target) return;
  FindAttack(kMeleeRange);
  // Looked up again because the blow may have killed or removed the target. Dropping it matters:
  // Update searches only while there is none.
  tv::GameObject* followed = target.Get();
  const HealthObject* health = followed ? followed->GetComponent<HealthObject>() : nullptr;
  if (!health || health->GetCurrentHp() <= 0.0) target.Reset();
}

// Reach is measured from the aimed fighter, not from the attacker. The aimed one is at distance 0
// from itself and takes the full roll; others within dist take the splash share.
void PlayerNetWork::FindAttack(float dist) {
  int budget = kMeleeBudget;
  for (tv::GameObject* struck : tv::FindGameObjectsWithTag("Player")) {
    const tv::GameObject* aimed = target.Get();
    // An earlier hit in this walk may have removed the aimed fighter, and with it the centre of
    // the splash.
    if (!aimed) return;
    HealthObject* health = LivePlayer(struck);
    if (!health) continue;
    const float d = tv::Vector3::Distance(struck->transform().position(), aimed->transform().position());
    if (d > dist) continue;
    DMAGE_TEXT_TYPE kind;
    // Rolled for each fighter struck, so one blow can be critical on one and normal on another.
    double damage = GetTotalDamage(kind) * BuffAtk;
    if (d != 0.0f) damage *= kSplashShare;
    health->OnDamage(damage);
    health->DamageTextCreate(damage, kind, d != 0.0f);
    if (--budget == 0) return;
  }
}

void PlayerNetWork::OnMeDistAttack() { SkillAttack(transform().position()); }

void PlayerNetWork::OnFrontDistAttack() { SkillAttack(transform().position() + transform().forward() * kFrontReach); }

// Every fighter hit takes the full skill damage, with no splash share. PlayingSkill is -1 between
// skills, so an event that arrives after SkillEnd strikes nobody.
void PlayerNetWork::SkillAttack(tv::Vector3 pos) {
  if (PlayingSkill == -1) return;
  int budget = SkSkillData.GetTargetCount();
  if (budget <= 0) return;
  for (tv::GameObject* struck : tv::FindGameObjectsWithTag("Player")) {
    HealthObject* health = LivePlayer(struck);
    if (!health) continue;
    if (tv::Vector3::Distance(struck->transform().position(), pos) > SkSkillData.Distance) continue;
    DMAGE_TEXT_TYPE kind;
    const double damage = BuffAtk * GetTotalDamage(kind) * SkSkillData.Damage;
    health->OnDamage(damage);
    health->DamageTextCreate(damage, kind, false);
    if (--budget == 0) return;
  }
}

// The super roll is made only after a first critical; the pierce roll is independent and always
// adds to the base. With base 100 and ndam, sdam and pdam at 1, a first critical gives 200, a
// super 300, and a super with pierce 400. That last one keeps the SUPERCRI text, as pierce changes
// only FIRSTCRI and NORMAL. Without a snapshot the defaults of PVPINFO apply.
double PlayerNetWork::GetTotalDamage(DMAGE_TEXT_TYPE& CriType) const {
  const PVPINFO figures = recvinfo.value_or(PVPINFO());
  CriType = DMAGE_TEXT_TYPE::NORMAL;
  const double base = figures.TotalDamage;
  double result = base;
  if (figures.nCri >= tv::Random::value()) {
    double factor = figures.ndam;
    if (figures.sCri >= tv::Random::value()) {
      factor = figures.ndam + figures.sdam;
      CriType = DMAGE_TEXT_TYPE::SUPERCRI;
    } else {
      CriType = DMAGE_TEXT_TYPE::FIRSTCRI;
    }
    result = base + base * factor;
  }
  if (figures.pCri >= tv::Random::value()) {
    result += base * figures.pdam;
    if (CriType == DMAGE_TEXT_TYPE::FIRSTCRI) CriType = DMAGE_TEXT_TYPE::TWOCRI;
    else if (CriType == DMAGE_TEXT_TYPE::NORMAL) CriType = DMAGE_TEXT_TYPE::PIERCE;
  }
  return result;
}

// ---- Skills ----

void PlayerNetWork::PlayingSkillDataSetting(int pos) {
  // Holds the slot number, not the skill id as in Playermovement; the id comes from skid.
  PlayingSkill = pos;
  const size_t slot = static_cast<size_t>(pos);
  if (!recvinfo || pos < 0 || slot >= recvinfo->skid.size() || slot >= recvinfo->sklv.size()) {
    // This reset data must have a Damage of 0: SkillClick takes that as a refusal, and otherwise
    // would go on to index skid with the bad slot.
    SkSkillData = SkillUsingData();
    return;
  }
  const int skill = recvinfo->skid[slot];
  const int level = recvinfo->sklv[slot];
  if (GameDataManager::current)
    GameDataManager::current->HaveEquipSKillData(SkEquipBase, SkSkillData, skill, level);
  else
    EquipRules::AddSkillEffect(SkEquipBase, SkSkillData, skill, level);
}

bool PlayerNetWork::SkillClick(int slotIndex) {
  if (StopAI) return false;
  PlayingSkillDataSetting(slotIndex);
  if (SkSkillData.Damage == 0.0f) return false;
  if (animator) animator->SetInteger("Skill", recvinfo->skid[static_cast<size_t>(slotIndex)]);
  // Holds Update still while the skill plays and makes further SkillClick calls fail until it is
  // cleared.
  StopAI = true;
  if (m_Nav) m_Nav->Stop();
  return true;
}

float PlayerNetWork::GetSkillCoolTime() const { return PlayingSkill == -1 ? kNoSkillCoolTime : SkSkillData.CoolTime; }

void PlayerNetWork::SkillEnd() {
  // Cleared for a stopped opponent too, so its late hit, heal and skill object events do nothing.
  PlayingSkill = -1;
  // A stopped opponent stays stopped: the skill's end releases only what the skill froze.
  if (stopped_) return;
  if (m_Nav) m_Nav->Resume();
  StopAI = false;
}

void PlayerNetWork::StartAutoSkill() {
  // DefaultSetting and OnEnable can both get here; stopping by name first keeps two copies from
  // firing skills side by side.
  StopCoroutine(kAutoSkillRoutine);
  StartCoroutine(kAutoSkillRoutine, AutoSkill());
}

tv::Routine PlayerNetWork::AutoSkill() {
  co_await tv::WaitForSeconds{kAutoSkillDelay};
  // A restart begins again at the first slot, but the cool-downs are not reset and carry on from
  // where they stood.
  autoSlot_ = 0;
  while (true) {
    AutoSkillStep();
    co_await tv::WaitForSeconds{kAutoSkillStep};
  }
}

// The slots fire strictly in turn: the counter moves only after its slot's skill started.
void PlayerNetWork::AutoSkillStep() {
  const size_t slot = static_cast<size_t>(autoSlot_);
  const bool filled = recvinfo && slot < recvinfo->skid.size() && recvinfo->skid[slot] != kEmptySlot;
  if (skillcoolTimeArray[slot] <= 0.0f && filled && SkillClick(autoSlot_)) {
    // Cool-downs are counted in steps of this routine, not in measured time. A value of 10 set
    // here drops to 9 in the loop below and lets the slot fire again ten steps later.
    skillcoolTimeArray[slot] = GetSkillCoolTime();
    ++autoSlot_;
  }
  for (float& cool : skillcoolTimeArray)
    if (cool > 0.0f) cool -= 1.0f;
  if (autoSlot_ > kSkillSlots - 1) autoSlot_ = 0;
}

void PlayerNetWork::PlayParticleEffect(int index) {
  if (index < 0 || index >= static_cast<int>(Testparticle.size())) {
    tv::Log::Warning("PlayerNetWork: no skill particle effect " + tv::text::FormatInt(index));
  } else if (tv::ParticleSystem* effect = Testparticle[static_cast<size_t>(index)].Get()) {
    effect->Play();
    if (auto* sound = effect->GetComponent<tv::AudioSource>()) sound->Play();
  }
  // Stands outside the range check, so the buff starts even when the particle effect is missing.
  // The skill's Damage serves as the factor here: 1.5 turns a hit of 100 into 150.
  if (index == kBuffEffectA || index == kBuffEffectB) StartBuff(SkSkillData.Damage);
}

// Each buff event replaces the running buff; its timer ends only the buff it was started for.
void PlayerNetWork::StartBuff(double multiplier) {
  if (buffRoutine_) StopCoroutine(buffRoutine_);
  buffRoutine_ = {};
  BuffAtk = multiplier;
  // Raised before the timer is made, so the timer carries the new number. If timer 1 still woke
  // after buff 2 had started, 1 would not match 2 and the buff would stay.
  ++buffSerial_;
  buffRoutine_ = StartCoroutine("BuffTimer", BuffTimer(buffSerial_));
}

tv::Routine PlayerNetWork::BuffTimer(unsigned serial) {
  co_await tv::WaitForSeconds{kBuffSeconds};
  if (serial == buffSerial_) BuffAtk = kNoBuff;
}

void PlayerNetWork::OnHealMe() {
  HealthObject* health = PlayerHealth.Get();
  if (!health || PlayingSkill == -1) return;
  // Here Damage is a share of the maximum: 0.2 of 1000 heals 200. From 900 the hit points stop at
  // 1000, while the text still shows 200.
  const double amount = health->GetMaxHp() * SkSkillData.Damage;
  // The opponent's own hit points only: the hero's displays stay as they are.
  health->Hp = std::min(health->MaxHp, health->Hp + amount);
  health->DamageTextCreate(amount, DMAGE_TEXT_TYPE::HEAL, false);
}

void PlayerNetWork::OnSkillObject(int index) {
  if (PlayingSkill == -1 || !SkillManager::current) return;
  SkillStrike strike;
  strike.targetTag = "Player";
  // Captures a handle and not the bare pointer, because the skill object may outlast its caster; a
  // roll made after that gives 0. The roll is drawn afresh on each call, whereas the buff and
  // skill factor passed below are fixed at the cast.
  strike.roll = [self = handle<PlayerNetWork>()](DMAGE_TEXT_TYPE& kind) {
    kind = DMAGE_TEXT_TYPE::NORMAL;
    const PlayerNetWork* caster = self.Get();
    return caster ? caster->GetTotalDamage(kind) : 0.0;
  };
  SkillManager::current->CreateSkill(index, BuffAtk * SkSkillData.Damage, SkSkillData.Distance,
                                     SkSkillData.GetTargetCount(), &gameObject(), strike);
}
