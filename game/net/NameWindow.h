#pragma once
// The nickname window: the player types a name, is asked to confirm it, and the name is
// stored as the one the save record, the chat and the rankings carry. The input takes at most
// the bytes that keep the save record within its frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

class NameWindow : public tv::Component {
 public:
  static constexpr int kConfirmMsg = 1138;
  static constexpr int kCompleteMsg = 601;

  tv::Handle<tv::InputField> nameinput;
  tv::Handle<tv::Text> CompMsg;
  tv::Handle<tv::GameObject> CompObj;

  void Awake() override;
  // The register button: asks to confirm the typed name.
  void OnOpenClick();
  // The confirm button: stores the typed name as it stands.
  void OnClick();
};
