#pragma once
// A developer tool: photographs a list of scene objects one by one, each shown alone among the
// listed ones, into PNG files 1.png, 2.png, ... under the data folder's "/ScreenShot/".
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

class Screencapture : public tv::Component {
 public:
  static constexpr float kShotInterval = 0.1f;

  tv::Handle<tv::Camera> camera;
  int resWidth = 0;
  int resHeight = 0;
  std::string path;
  std::vector<tv::Handle<tv::GameObject>> ArrayObject;

  void Start() override;

  void ClickScreenShot();
  // One shot of what `camera` sees into the file named index + 1; false (with a log line) when
  // there is no camera or the file cannot be written.
  bool Capture(int index);

 private:
  tv::Routine LoopShot();
};
