#pragma once
// Combat power: one number for the hero's strength on the top bar, with a pop-up that counts
// towards the size of each change and then fades.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace tv {
class Text;
class Image;
}  // namespace tv

class PowerManager : public tv::Component {
 public:
  static inline tv::Current<PowerManager> current;

  // Set in the scene.
  tv::Handle<tv::Text> TopUIPower;
  tv::Handle<tv::GameObject> NewPowerPrint;  // carries an animator with the trigger "Fade"
  tv::Handle<tv::Text> SubPower;
  tv::Handle<tv::Image> ArrowImage;

  double prepower = 0.0;
  float subdata = 0.0f;
  float subtimer = 3.0f;

  void Awake() override;

  // The combat power, a whole number (reads the hero totals afresh).
  double CalcPower() const;
  // Recomputes, shows and, when it changed, announces the change with the pop-up.
  void PowerUpdate();

 private:
  tv::Routine SubLoop();
  void ShowPower(double power);
};
