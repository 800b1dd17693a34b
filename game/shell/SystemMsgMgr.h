#pragma once
// The toast manager: short messages that stack under one parent and vanish after 4 seconds,
// plain or with a reward slot. Reward rows are built hidden and shown by MsgActive (with the
// pop sound), so a caller granting several rewards shows them together.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/math/Color.h"
#include "game/shell/InfoMsg.h"

class SystemMsgMgr : public tv::Component {
 public:
  static constexpr float kLifetime = 4.0f;

  static inline tv::Current<SystemMsgMgr> current;

  // Set in the scene.
  tv::Handle<tv::GameObject> MsgPar;     // parent of the toast rows; lays them out as a stack
  std::string toastTemplate = "UI/SystemMsg";  // template path of a toast row (carries SystemMsg)
  tv::Handle<tv::GameObject> subMsgPar;  // parent of the info line shown at start
  std::string infoTemplate = "UI/InfoMsg";     // template path of an info line (carries InfoMsg)

  // Claims `current` and, in every case, shows the "connected" info line.
  void Awake() override;
  void OnDestroy() override;

  // A toast row showing msg; it removes itself 4 seconds later.
  void AddMsg(std::string_view msg);
  void AddMsg(std::string_view msg, tv::Color color);

  // Hidden reward rows (nullptr when no row could be made); shown by MsgActive.
  tv::GameObject* ResourceGetMsg(int index, double data);
  tv::GameObject* SkillGetMsg(int index);
  tv::GameObject* PetGetMsg(int index);
  tv::GameObject* EquipGetMsg(int type, int index);
  // Shows a built row, removes it 4 seconds later and plays the pop sound.
  void MsgActive(tv::GameObject* obj);

  void AddSubMsg(INFOMSGTYPE type, std::string_view msg);

  // "gold x1234b Get": the text of a reward toast for `data` of ResourceKind `index`.
  static std::string ResourceToastText(int index, double data);

  // Texts of the plain toasts shown so far, oldest first (the latest kShownHistory).
  static constexpr size_t kShownHistory = 100;
  std::vector<std::string> shownMsgs;

 private:
  tv::GameObject* NewRow();
  void Remember(std::string_view msg);
};
