/*
 * Assembles the online part of the game scene: templates for the server objects and chat lines,
 * the connectivity loop with its status frame, and the chat, ranking and daily reward windows. The
 * loop holds the server manager, which is given the template paths, so the templates have to be
 * registered before anything is created from them. Windows are wired by storing handles in their
 * components, and callbacks resolve those handles at the time of the press. The ranking lock
 * instead looks up the current server objects each time, because these can come and go while the
 * window stays.
 */
#include "game/scenes/NetLayer.h"

#include <vector>

#include "engine/core/Templates.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/CamFollow.h"
#include "game/net/ChatServer.h"
#include "game/net/ConnectLock.h"
#include "game/net/ChattingManager.h"
#include "game/net/RankDayRewardWin.h"
#include "game/net/RankServerMain.h"
#include "game/net/DataServer.h"
#include "game/net/RankServer.h"
#include "game/net/ServerConnectManager.h"
#include "game/net/WifiManager.h"
#include "game/net/WifiUIFrame.h"
#include "game/scenes/OfflineLockSwitch.h"
#include "game/scenes/SceneBuild.h"

namespace net_layer {

using scene_build::ImageWidget;
using scene_build::TextWidget;
using scene_build::UiObject;

namespace {
constexpr int kServerUnreachableMsg = 604;
constexpr int kReconnectMsg = 755;
}  // namespace

// Registers only the functions that fill a new root object; no server or chat line is created
// here. Each path must be registered before something asks for an object by it.
void RegisterNetTemplates() {
  tv::Templates::Register(kChatServerTemplate, [](tv::GameObject& root) { root.AddComponent<ChatServer>(); });
  tv::Templates::Register(kDataServerTemplate, [](tv::GameObject& root) { root.AddComponent<DataServer>(); });
  tv::Templates::Register(kRankServerTemplate, [](tv::GameObject& root) { root.AddComponent<RankServer>(); });
  tv::Templates::Register(kChatLineTemplate, [](tv::GameObject& root) {
    auto* line = root.AddComponent<ChatBtn>();
    // The text sits on the same root as the ChatBtn, so a printed line is a single object without
    // children.
    line->MsgText = root.AddComponent<tv::Text>()->handle<tv::Text>();
  });
}

// Builds from the display inwards: first the frame, then the server manager, then the loop that is
// given handles to both. The caller gets the loop.
WifiManager* BuildConnectivity(tv::GameObject* canvas) {
  tv::GameObject* frameObject = UiObject("WifiUIFrame", canvas, {-300.0f, 625.0f}, {120.0f, 30.0f});
  auto* frame = frameObject->AddComponent<WifiUIFrame>();
  frame->WifiText = TextWidget("WifiText", frameObject, {-30.0f, 0.0f}, {60.0f, 30.0f}, {}, 18)->handle<tv::Text>();
  // Index 0 is the "on" icon and index 1 the "off" icon. Both lie on the same spot, so the order
  // here decides which picture stands for which state.
  frame->WifiIcon = {ImageWidget("WifiOn", frameObject, {-55.0f, 0.0f}, {20.0f, 20.0f})->gameObject().handle(),
                     ImageWidget("WifiOff", frameObject, {-55.0f, 0.0f}, {20.0f, 20.0f})->gameObject().handle()};
  frame->batteryLevelText =
      TextWidget("BatteryText", frameObject, {30.0f, 0.0f}, {60.0f, 30.0f}, {}, 18)->handle<tv::Text>();
  frame->batteryLevelImg = ImageWidget("BatteryImg", frameObject, {55.0f, 0.0f}, {20.0f, 12.0f})->handle<tv::Image>();

  auto* manager = tv::GameObject::Create("ServerConnectManager")->AddComponent<ServerConnectManager>();
  manager->ServerPrefabArray = {kChatServerTemplate, kDataServerTemplate, kRankServerTemplate};

  auto* loop = tv::GameObject::Create("WifiManager")->AddComponent<WifiManager>();
  // The loop keeps a list of frames, so a further status display can be appended here without
  // replacing this one.
  loop->Wifiui.push_back(frame->handle<WifiUIFrame>());
  loop->connentManager = manager->handle<ServerConnectManager>();
  return loop;
}

namespace {

// Serves both the player's own line, created visible, and the list rows, created hidden so that an
// unfilled list shows no blank lines.
RankFrame* RankRow(const std::string& name, tv::GameObject* parent, float y, bool active) {
  tv::GameObject* row = UiObject(name, parent, {0.0f, y}, {600.0f, 40.0f}, active);
  auto* frame = row->AddComponent<RankFrame>();
  frame->IconImage = ImageWidget("Icon", row, {-260.0f, 0.0f}, {36.0f, 36.0f})->handle<tv::Image>();
  frame->NameText = TextWidget("Name", row, {-60.0f, 0.0f}, {300.0f, 36.0f}, {}, 20)->handle<tv::Text>();
  frame->PointText = TextWidget("Point", row, {200.0f, 0.0f}, {160.0f, 36.0f}, {}, 20)->handle<tv::Text>();
  return frame;
}

void BuildChatWindow(tv::GameObject* canvas) {
  tv::GameObject* window = UiObject("ChattingManager", canvas, {0.0f, 44.0f}, {340.0f, 88.0f});
  auto* chat = window->AddComponent<ChattingManager>();
  chat->ChatBtnPrefab = kChatLineTemplate;
  // The handle is to the window's own rectangle, not to a child's, so a size change through it
  // applies to the whole chat window.
  chat->ChatWindSize = window->GetComponent<tv::RectTransform>()->handle<tv::RectTransform>();
  tv::Image* back = ImageWidget("BackColor", window, {0.0f, 0.0f}, {340.0f, 88.0f});
  back->gameObject().SetActive(false);
  chat->BackColor = back->handle<tv::Image>();
  chat->ChatPart = UiObject("ChatPart", window, {0.0f, 0.0f}, {340.0f, 88.0f})->handle();
  // The input field and the size button start hidden; a working connection shows them.
  tv::GameObject* input = UiObject("SendText", window, {-30.0f, -30.0f}, {280.0f, 28.0f}, false);
  input->AddComponent<tv::Image>();
  auto* field = input->AddComponent<tv::InputField>();
  // The limit counts bytes, not characters, so text with multi-byte characters reaches it after
  // fewer of them. Taking the server's own constant keeps the field and the relay in step when it
  // changes.
  field->byteLimit = ChatServer::kMaxLineBytes;  // what the chat server relays
  const tv::Handle<ChattingManager> owner = chat->handle<ChattingManager>();
  // Runs when editing ends and hands over the typed text as it is; what becomes of an empty line
  // is left to SendMessageClick.
  field->onEndEdit.AddListener([owner](const std::string& typed) {
    if (ChattingManager* manager = owner.Get()) manager->SendMessageClick(typed);
  });
  chat->SendText = field->handle<tv::InputField>();
  tv::Button* size = scene_build::ButtonWidget("ChatSiseOptionBtn", window, {150.0f, -30.0f}, {40.0f, 28.0f}, -1, [owner] {
    if (ChattingManager* manager = owner.Get()) manager->OnSizeChangeClick();
  });
  size->gameObject().SetActive(false);
  chat->ChatSiseOptionBtn = size->gameObject().handle();
}

// Makes one page per ranking type, each with its own RankingManager, and registers them with the
// RankServerMain on the window. The tabs come last because their callbacks need the handles of all
// three pages.
void BuildRankingLists(tv::GameObject* rankingWindow) {
  auto* router = rankingWindow->AddComponent<RankServerMain>();
  rankingWindow->AddComponent<LobbyRankWindow>();
  std::vector<tv::Handle<tv::GameObject>> pages;
  for (int type = 0; type < 3; ++type) {
    // Each list is its own page, shown by the window's tab; the stage list first.
    tv::GameObject* page = UiObject("RankingList" + std::to_string(type), rankingWindow, {0.0f, 0.0f}, {640.0f, 1000.0f},
                                    type == 0);
    auto* list = page->AddComponent<RankingManager>();
    // The type is also the list's position in Rankobj and pages: 0 for stage, 1 for boss, 2 for
    // arena. Changing the order of one means changing the others and the tab messages.
    list->servertype = type;
    list->PlayerInfo = RankRow("PlayerInfo", page, -460.0f, true)->handle<RankFrame>();
    list->PlayerRankText = TextWidget("PlayerRankText", page, {-300.0f, -460.0f}, {80.0f, 36.0f}, {}, 20)->handle<tv::Text>();
    // Row 0 sits at y 420 and each next one 42 lower, so the last of the 20 is at 420 - 42 * 19 =
    // -378. Its lower edge at -398 stays clear of the player's row, whose upper edge is at -440.
    // More rows or a larger step use up that gap of 42.
    for (int row = 0; row < kRankingRows; ++row)
      list->rankArray.push_back(RankRow("Row" + std::to_string(row), page, 420.0f - 42.0f * row, false)->handle<RankFrame>());
    router->Rankobj.push_back(list->handle<RankingManager>());
    pages.push_back(page->handle());
  }
  // Tabs: showing a page asks for its fresh rows. Stage, boss and arena titles are messages 1141, 1214, 1215.
  constexpr int kTabMessages[3] = {1141, 1214, 1215};
  for (int type = 0; type < 3; ++type) {
    // The callback keeps its own copy of the page handles, since the local vector is gone once
    // this function returns. The tabs are 180 wide and centred at x -200, 0 and 200.
    scene_build::ButtonWidget("RankingTab" + std::to_string(type), rankingWindow, {-200.0f + 200.0f * type, 540.0f},
                              {180.0f, 50.0f}, kTabMessages[type], [pages, type] {
                                for (int other = 0; other < 3; ++other) {
                                  if (tv::GameObject* page = pages[other].Get()) page->SetActive(other == type);
                                }
                              });
  }
}

// The lists need the ranking server: while it cannot answer, a lock lies over them with the
// reason and, after its delay, a button that asks for the server clients at once instead of at
// the connectivity loop's next pass. It takes the presses on the lists and their tabs (up to the
// tabs' middle) and leaves the window's close button free.
void BuildRankingConnectLock(tv::GameObject* rankingWindow) {
  tv::GameObject* lockObject = UiObject("ConnectLock", rankingWindow, {0.0f, 0.0f}, {420.0f, 1090.0f}, false);
  scene_build::TouchBacking(lockObject, tv::Color(0.0f, 0.0f, 0.0f, 0.85f));
  scene_build::Label("LockText", lockObject, {0.0f, 80.0f}, {600.0f, 120.0f}, kServerUnreachableMsg, 24);
  auto* lock = lockObject->AddComponent<ConnectLock>();
  tv::Button* reconnect = scene_build::ButtonWidget("ReConnectBtn", lockObject, {0.0f, -80.0f}, {260.0f, 70.0f},
                                                    kReconnectMsg, [] {
                                                      // The manager is looked up at the press, so this
                                                      // window needs no reference to it and does nothing
                                                      // if none exists.
                                                      if (auto* manager = tv::FindObjectOfType<ServerConnectManager>())
                                                        manager->ConnectServer();
                                                    });
  lock->ReConnectButton = reconnect->gameObject().handle();
  // The switch sits on the ranking window, not on the lock: its repeated check runs while its own
  // object is enabled, and on the hidden lock it could never bring the lock up.
  auto* watch = rankingWindow->AddComponent<OfflineLockSwitch>();
  watch->lockObject = lockObject->handle();
  // Starts from RankServer::current on every check, so a server object that was dropped and
  // created anew is picked up. A missing server, a missing network manager and a lost connection
  // all count as offline and show the lock.
  watch->online = [] {
    RankServer* ranking = RankServer::current.Get();
    Corrow::CNetworkManager* network = ranking ? ranking->network_manager.Get() : nullptr;
    return network && network->is_connected();
  };
}

}  // namespace

// Needs StageEventUI::current to be set, so the stage windows must be built first; otherwise it
// creates nothing and returns null.
RankDayRewardWin* BuildDayRewardWindow() {
  StageEventUI* events = StageEventUI::current.Get();
  if (!events) return nullptr;
  tv::GameObject* window = UiObject("RankDayRewardWin", &events->gameObject(), {0.0f, 0.0f}, {600.0f, 500.0f}, false);
  auto* reward = window->AddComponent<RankDayRewardWin>();
  reward->BossRankText = TextWidget("BossRankText", window, {0.0f, 120.0f}, {560.0f, 40.0f}, {}, 26)->handle<tv::Text>();
  reward->BossGemText = TextWidget("BossGemText", window, {0.0f, 70.0f}, {560.0f, 40.0f}, {}, 26)->handle<tv::Text>();
  reward->PvpRankText = TextWidget("PvpRankText", window, {0.0f, 0.0f}, {560.0f, 40.0f}, {}, 26)->handle<tv::Text>();
  reward->PvpGemText = TextWidget("PvpGemText", window, {0.0f, -50.0f}, {560.0f, 40.0f}, {}, 26)->handle<tv::Text>();
  const tv::Handle<RankDayRewardWin> owner = reward->handle<RankDayRewardWin>();
  scene_build::ButtonWidget("CloseBtn", window, {0.0f, -180.0f}, {200.0f, 60.0f}, -1, [owner] {
    if (RankDayRewardWin* win = owner.Get()) win->OnCloseClick();
  });
  // Gives the stage windows their handle to this window, which stays hidden until something opens
  // it.
  events->Rankdayrewardwin = owner;
  return reward;
}


// The chat is built in any case, the ranking parts only when a ranking window is passed in; null
// leaves them out.
void BuildOnlineWindows(tv::GameObject* canvas, tv::GameObject* rankingWindow) {
  BuildChatWindow(canvas);
  if (rankingWindow) {
    BuildRankingLists(rankingWindow);
    // Its lists cover the stage: nothing of the battle shows while it is open.
    rankingWindow->AddComponent<MainCamDisEnabler>();
    // Comes after BuildRankingLists so that the lock is a later child of the window than the pages
    // and tabs it has to cover.
    BuildRankingConnectLock(rankingWindow);
  }
  // The result may be null when there are no stage windows; it is not used here, so that case
  // needs no handling.
  BuildDayRewardWindow();
}

}  // namespace net_layer
