/*
 * Takes a series of PNG pictures, one for each entry of an object list. Start sets the picture
 * size and the folder that Capture uses, so it has to run first. ClickScreenShot then starts a
 * routine that shows an object, captures it, waits and hides it before the next one.
 */
#include "game/shell/Screencapture.h"

#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "engine/raster/TopDownRenderer.h"
#include "platform/device/Device.h"
#include "platform/image/Png.h"
#include "platform/text/NumberText.h"

void Screencapture::Start() {
  resWidth = tv::Display::width();
  resHeight = tv::Display::height();
  path = tv::Device::DataFolder().string() + "/ScreenShot/";
  // Every game scene makes this component again; the folder is news only when it changes.
  static std::string announcedPath;
  if (path != announcedPath) {
    announcedPath = path;
    tv::Log::Info("Screenshots from the options window go to " + path);
  }
}

void Screencapture::ClickScreenShot() { StartCoroutine("LoopShot", LoopShot()); }

tv::Routine Screencapture::LoopShot() {
  // A copy: the list may change while the shots are taken.
  const std::vector<tv::Handle<tv::GameObject>> objects = ArrayObject;
  for (size_t i = 0; i < objects.size(); ++i) {
    if (tv::GameObject* o = objects[i].Get()) o->SetActive(true);
    // The result is not used, so a failed shot does not end the series.
    Capture(static_cast<int>(i));
    co_await tv::WaitForSeconds{kShotInterval};
    if (tv::GameObject* o = objects[i].Get()) o->SetActive(false);
  }
}

bool Screencapture::Capture(int index) {
  std::error_code ec;
  // An existing folder is not an error here, and a failure arrives in ec instead of as an
  // exception.
  std::filesystem::create_directories(path, ec);
  if (ec) {
    tv::Log::Error("Screencapture: cannot create " + path + ": " + ec.message());
    return false;
  }
  const tv::Camera* cam = camera.Get();
  if (!cam) {
    tv::Log::Error("Screencapture: no camera");
    return false;
  }
  // Files count from 1: index 0 becomes 1.png.
  const std::string file = path + tv::text::FormatInt(index + 1) + ".png";
  return tv::WritePng(file, tv::RenderTopDown(*cam, resWidth, resHeight));
}
