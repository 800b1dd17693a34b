#pragma once
// The roulette: the reward of a cleared soul-tower stage. Eight segments, each holding an
// equipment item, skill or pet drawn for the stage level; one spin that eases out, stops in the
// segment chosen when the wheel was filled, snaps to its middle and grants its item with a toast.
// A rare item only rarely may win, so the wheel shows rare items but almost never stops on them.
// The contents live only in memory: quitting during a spin grants nothing.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"

class RouletteReward;

struct RouletteData {
  int type = 0;  // 0, 1, 2 equipment type; 3 skill; 4 pet
  int data = 0;  // the item's index within its kind
};

class Roulette : public tv::Component {
 public:
  static constexpr int kSegments = 8;
  static constexpr float kSegmentDegrees = 45.0f;

  // Set in the scene.
  tv::Handle<tv::GameObject> RotTrans;  // the wheel; only its rotation about z is used
  std::array<tv::Handle<RouletteReward>, kSegments> RewardArray;  // segment i covers 45 i .. 45 i + 45 degrees
  tv::Handle<tv::Button> SpinBtn;

  std::vector<RouletteData> RewardList;  // one entry per segment, refilled at each opening
  int IndexNum = 0;                      // the segment chosen to win
  float RotValue = 0.0f;                 // progress of the current spin phase, 0..1

  void Awake() override;

  // Fills the segments for `level` (a negative level draws as 0), makes the spin button usable
  // and shows the window. The stage result window calls it after a soul-tower clear.
  void OpenReward(int level);
  // The spin button.
  void StartSpin();

  // Draws one segment for `level` and appends it to RewardList; true when it can win.
  bool PushItem(int level);
  // Draws all eight segments, shows them, chooses the winner and puts the wheel at rest.
  void ProdectSetting(int level);
  // Grants segment `index` and shows its toast.
  void RewardComplate(int index);

  // The wheel's angle about z, 0..360.
  float WheelAngle() const;

 private:
  tv::Routine RotLoop();
  void SetWheelAngle(float degrees);
  int SectorOf(float degrees) const;
};
