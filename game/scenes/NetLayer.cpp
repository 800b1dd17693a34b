#include "game/scenes/NetLayer.h"

#include "engine/core/Templates.h"
#include "game/net/ChatServer.h"
#include "game/net/DataServer.h"
#include "game/net/RankServer.h"
#include "game/net/ServerConnectManager.h"
#include "game/net/WifiManager.h"
#include "game/net/WifiUIFrame.h"
#include "game/scenes/SceneBuild.h"

namespace net_layer {

using scene_build::ImageWidget;
using scene_build::TextWidget;
using scene_build::UiObject;

void RegisterNetTemplates() {
  tv::Templates::Register(kChatServerTemplate, [](tv::GameObject& root) { root.AddComponent<ChatServer>(); });
  tv::Templates::Register(kDataServerTemplate, [](tv::GameObject& root) { root.AddComponent<DataServer>(); });
  tv::Templates::Register(kRankServerTemplate, [](tv::GameObject& root) { root.AddComponent<RankServer>(); });
}

WifiManager* BuildConnectivity(tv::GameObject* canvas) {
  tv::GameObject* frameObject = UiObject("WifiUIFrame", canvas, {-300.0f, 625.0f}, {120.0f, 30.0f});
  auto* frame = frameObject->AddComponent<WifiUIFrame>();
  frame->WifiText = TextWidget("WifiText", frameObject, {-30.0f, 0.0f}, {60.0f, 30.0f}, {}, 18)->handle<tv::Text>();
  frame->WifiIcon = {ImageWidget("WifiOn", frameObject, {-55.0f, 0.0f}, {20.0f, 20.0f})->gameObject().handle(),
                     ImageWidget("WifiOff", frameObject, {-55.0f, 0.0f}, {20.0f, 20.0f})->gameObject().handle()};
  frame->batteryLevelText =
      TextWidget("BatteryText", frameObject, {30.0f, 0.0f}, {60.0f, 30.0f}, {}, 18)->handle<tv::Text>();
  frame->batteryLevelImg = ImageWidget("BatteryImg", frameObject, {55.0f, 0.0f}, {20.0f, 12.0f})->handle<tv::Image>();

  auto* manager = tv::GameObject::Create("ServerConnectManager")->AddComponent<ServerConnectManager>();
  manager->ServerPrefabArray = {kChatServerTemplate, kDataServerTemplate, kRankServerTemplate};

  auto* loop = tv::GameObject::Create("WifiManager")->AddComponent<WifiManager>();
  loop->Wifiui.push_back(frame->handle<WifiUIFrame>());
  loop->connentManager = manager->handle<ServerConnectManager>();
  return loop;
}

}  // namespace net_layer
