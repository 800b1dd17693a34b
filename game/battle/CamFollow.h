#pragma once
// The battle scene's follow camera. For now it only names the scene's main camera, which the
// power-save screen switches off and on; the following, the timed camera sequences and the
// slow motion of the stage clear come with the stage play.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"

class CamFollow : public tv::Component {
 public:
  static inline tv::Current<CamFollow> current;

  tv::Handle<tv::Camera> MainCam;

  void Awake() override;
};
