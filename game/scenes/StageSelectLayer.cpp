/*
 * Builds the windows through which a stage is chosen, the buttons that open them, and the windows
 * that show results. BuildStageSelection puts the chapter window on the canvas and the four
 * dungeon windows inside the dungeon menu, where tabs switch between them. The builders only place
 * widgets, fill the components' references and route clicks; the choice and start of a stage are
 * left to those components. The HUD and the stage event windows are found by name on the canvas,
 * so they must be built earlier, or the code falls back with a warning.
 */
#include "game/scenes/StageSelectLayer.h"

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Slider.h"
#include "game/battle/DemonWindow.h"
#include "game/battle/DungeonWindow.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageFlowManager.h"
#include "game/battle/StageWindow.h"
#include "game/localisation/LanguaageSetADD.h"
#include "game/meta/QuestLockDisable.h"
#include "game/meta/RewardSlotTemplate.h"
#include "game/meta/Roulette.h"
#include "game/scenes/SceneBuild.h"
#include "game/shell/ClearRewardSlot.h"
#include "platform/text/NumberText.h"

namespace stage_select {
namespace {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::Label;
using scene_build::PlayButtonSound;
using scene_build::TextWidget;
using scene_build::UiObject;

// Message numbers for titles and buttons. Several serve twice, as kStageMsg does for the chapter
// window's title and the button that opens it; kDungeonMsg is the number the bottom menu uses for
// its dungeon entry.
constexpr int kStageMsg = 996;
constexpr int kDungeonMsg = 1102;
constexpr int kFieldDungeonMsg = 1115;
constexpr int kSoulTowerMsg = 1112;
constexpr int kDemonHuntMsg = 1113;
constexpr int kSoulTowerGoalMsg = 1287;
constexpr int kDemonHuntGoalMsg = 1296;
constexpr int kStageClearMsg = 1085;
constexpr int kEnergyMsg = 1151;
constexpr int kDungeonPassMsg = 1152;
constexpr int kDevilTicketMsg = 1153;
constexpr int kArenaMsg = 1114;
constexpr int kDuelTicketMsg = 1154;
constexpr int kBestScoreMsg = 1208;

// A thousand stages over ten tabs gives each tab a hundred.
constexpr int kChapterTabs = 10;   // stages 0 to 999
constexpr int kFieldDungeons = 30;  // three pages of ten
constexpr int kSoulSteps = 10;     // the last opens at hero level 225

// Turns a component pointer into a handle and a null pointer into an empty handle, so optional
// parts such as the roulette, or a failed GetComponent, can be passed without a check at the call.
template <class T>
tv::Handle<T> H(T* component) {
  return component ? component->template handle<T>() : tv::Handle<T>();
}

// For windows that stand on their own and need a nearly opaque backing. The dungeon windows use a
// bare UiObject instead, as they lie on the dungeon menu.
tv::GameObject* Panel(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                      bool active) {
  tv::GameObject* panel = UiObject(name, parent, position, size, active);
  scene_build::TouchBacking(panel, tv::Color(0.1f, 0.1f, 0.15f, 0.95f));
  return panel;
}

// Gives back the object rather than the Image, because the components switch these marks on and
// off as a whole. It is not hidden here; its owner has to set the first state.
tv::GameObject* Marker(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size) {
  return &ImageWidget(name, parent, position, size)->gameObject();
}

// ---- The chapter window ----

StageSelectBtn* ChapterBlock(tv::GameObject* window, int k) {
  // Even blocks go left and odd ones right, in five rows: block 9 is at x = 160 and y = 240 - 440
  // = -200.
  const float x = k % 2 == 0 ? -160.0f : 160.0f;
  const float y = 240.0f - 110.0f * static_cast<float>(k / 2);
  tv::GameObject* row = UiObject("Block" + tv::text::FormatInt(k), window, {x, y}, {300.0f, 100.0f});
  row->AddComponent<tv::Image>();
  auto* block = row->AddComponent<StageSelectBtn>();
  block->StageText = H(TextWidget("StageText", row, {-40.0f, 20.0f}, {200.0f, 36.0f}, {}, 24));
  block->ProgressText = H(TextWidget("ProgressText", row, {-40.0f, -20.0f}, {200.0f, 30.0f}, {}, 20));
  block->RewardCheck = Marker("RewardCheck", row, {-130.0f, 20.0f}, {30.0f, 30.0f})->handle();
  const tv::Handle<StageSelectBtn> handle = H(block);
  // Only this button reacts to a click, not the whole row. The component keeps the button's
  // object, so the row can stay in view without it.
  block->MoveBtn = ButtonWidget("MoveBtn", row, {100.0f, 0.0f}, {90.0f, 70.0f}, -1, [handle] {
                     PlayButtonSound();
                     if (StageSelectBtn* b = handle.Get()) b->OnClick();
                   })->gameObject().handle();
  return block;
}

// The window is built hidden and returned so that the caller can bind the button that opens it.
tv::GameObject* BuildChapterWindow(tv::GameObject* canvas) {
  tv::GameObject* window = Panel("StageWindow", canvas, {0.0f, 40.0f}, {680.0f, 880.0f}, false);
  Label("Title", window, {0.0f, 400.0f}, {520.0f, 50.0f}, kStageMsg, 32);
  ButtonWidget("CloseBtn", window, {300.0f, 400.0f}, {60.0f, 60.0f}, -1, [handle = window->handle()] {
    PlayButtonSound();
    if (handle) handle->SetActive(false);
  });
  auto* chapters = window->AddComponent<StageWindow>();
  const tv::Handle<StageWindow> handle = H(chapters);
  // Ten tabs of width 60 at steps of 64 run from -288 to 288, centred in the window. The tab's
  // index is all that the window is told.
  for (int tab = 0; tab < kChapterTabs; ++tab) {
    const float x = -288.0f + 64.0f * static_cast<float>(tab);
    ButtonWidget("ChapterTab" + tv::text::FormatInt(tab), window, {x, 330.0f}, {60.0f, 50.0f}, -1, [handle, tab] {
      if (StageWindow* w = handle.Get()) w->StageTapClick(tab);
    });
  }
  // The ten blocks are made once and serve every tab; a tab click changes what they stand for, not
  // which objects exist. Their order in StageBtn is their order on screen.
  for (int k = 0; k < 10; ++k) chapters->StageBtn.push_back(H(ChapterBlock(window, k)));
  return window;
}

// ---- The field dungeon window ----

StageFlowSlot* FieldSlot(tv::GameObject* page, int position) {
  // Five to a line: position 7 is column 2 of the second line, at x = 0 and y = 60 - 130 = -70.
  const float x = -240.0f + 120.0f * static_cast<float>(position % 5);
  const float y = 60.0f - 130.0f * static_cast<float>(position / 5);
  // Made without a callback, because the slot that the click must reach can be added only once the
  // button's object exists. The listener follows below.
  tv::Button* button = ButtonWidget("FlowSlot" + tv::text::FormatInt(position), page, {x, y}, {110.0f, 120.0f}, -1, nullptr);
  tv::GameObject* object = &button->gameObject();
  auto* slot = object->AddComponent<StageFlowSlot>();
  slot->StageText = H(TextWidget("StageText", object, {0.0f, 40.0f}, {100.0f, 30.0f}, {}, 22));
  slot->ActiveImage = Marker("ActiveImage", object, {0.0f, 0.0f}, {100.0f, 110.0f})->handle();
  slot->LockImage = Marker("LockImage", object, {0.0f, 0.0f}, {60.0f, 60.0f})->handle();
  slot->FocuseImage = Marker("FocuseImage", object, {0.0f, 0.0f}, {110.0f, 120.0f})->handle();
  slot->RewardImage = H(ImageWidget("RewardImage", object, {0.0f, -20.0f}, {50.0f, 50.0f}));
  button->onClick.AddListener([handle = H(slot)] {
    if (StageFlowSlot* s = handle.Get()) s->OnClick();
  });
  return slot;
}

// Builds all the pages up front, then the arrows, the reward preview and the three ways to spend
// entries. The manager gets every part by index, so the order of the pushes matters.
tv::GameObject* BuildFieldDungeonWindow(tv::GameObject* menu) {
  tv::GameObject* window = UiObject("StageFlowWindow", menu, {0.0f, -40.0f}, {680.0f, 760.0f}, false);
  Label("Title", window, {0.0f, 330.0f}, {400.0f, 40.0f}, kFieldDungeonMsg, 28);
  auto* manager = window->AddComponent<StageFlowManager>();
  const tv::Handle<StageFlowManager> handle = H(manager);

  // Division rounded up, so a part-filled last page still counts: 30 dungeons at ten a page give
  // 39 / 10 = 3, and 31 would give 4.
  const int pages = (kFieldDungeons + StageFlowManager::kSlotsPerPage - 1) / StageFlowManager::kSlotsPerPage;
  for (int p = 0; p < pages; ++p) {
    // The pages share one position, and StageList keeps them in order so that the manager can turn
    // from one to the next.
    tv::GameObject* page = UiObject("Page" + tv::text::FormatInt(p), window, {0.0f, 140.0f}, {620.0f, 300.0f});
    manager->StageList.push_back(page->handle());
    // The second condition ends a part-filled last page; 25 dungeons would put five slots on it.
    // slotlist runs on across the pages, so position 4 of page 2 is entry 24.
    for (int i = 0; i < StageFlowManager::kSlotsPerPage && p * StageFlowManager::kSlotsPerPage + i < kFieldDungeons; ++i)
      manager->slotlist.push_back(H(FieldSlot(page, i)));
  }
  // Index 0 is forward and index 1 is back, matching the true and false given to StageMove.
  manager->ArrowBtn[0] = ButtonWidget("NextBtn", window, {310.0f, 140.0f}, {50.0f, 80.0f}, -1, [handle] {
                           PlayButtonSound();
                           if (StageFlowManager* m = handle.Get()) m->StageMove(true);
                         })->gameObject().handle();
  manager->ArrowBtn[1] = ButtonWidget("PrevBtn", window, {-310.0f, 140.0f}, {50.0f, 80.0f}, -1, [handle] {
                           PlayButtonSound();
                           if (StageFlowManager* m = handle.Get()) m->StageMove(false);
                         })->gameObject().handle();

  // The template has to be registered before the Instantiate calls below ask for it by name.
  EnsureRewardSlotTemplate();
  tv::GameObject* preview = UiObject("RewardPreview", window, {0.0f, -90.0f}, {420.0f, 140.0f});
  for (int i = 0; i < 3; ++i) {
    tv::GameObject* slot = tv::Templates::Instantiate(meta_templates::kRewardSlot, {-130.0f + 130.0f * i, 0.0f, 0.0f},
                                                      tv::Quaternion::identity(), preview);
    // A slot that could not be made is left out rather than stored empty, so RewardSlotArray can
    // hold fewer than three entries.
    if (slot) manager->RewardSlotArray.push_back(H(slot->GetComponent<ClearRewardSlot>()));
  }

  // One way of entering: its button, its caption and the price written on it.
  struct Entry {
    const char* name;
    int labelMsg;
    const char* price;
  };
  // The row number is what EnergyStartClick receives: 0 enters, 1 sweeps once, 2 sweeps five
  // times. The prices are display text only and do not reach the manager, so a change here alters
  // the label and not the charge.
  const Entry entries[3] = {{"EnterBtn", kEnergyMsg, "3"}, {"SweepBtn", kDungeonPassMsg, "1 + 3"}, {"SweepFiveBtn", kDungeonPassMsg, "5 + 15"}};
  for (int i = 0; i < 3; ++i) {
    tv::Button* button = ButtonWidget(entries[i].name, window, {-210.0f + 210.0f * i, -260.0f}, {190.0f, 90.0f},
                                      entries[i].labelMsg, [handle, i] {
                                        if (StageFlowManager* m = handle.Get()) m->EnergyStartClick(i);
                                      });
    // The button and its price text go under the same index, so the manager can treat the two as a
    // pair.
    manager->Buybtnlist[static_cast<size_t>(i)] = H(button);
    manager->Starttext[static_cast<size_t>(i)] =
        H(TextWidget("Starttext", &button->gameObject(), {0.0f, -30.0f}, {180.0f, 28.0f}, entries[i].price, 20));
  }
  return window;
}

// ---- The soul tower window ----

tv::GameObject* BuildSoulTowerWindow(tv::GameObject* menu) {
  tv::GameObject* window = UiObject("SoulTowerWindow", menu, {0.0f, -40.0f}, {680.0f, 760.0f}, false);
  Label("Title", window, {0.0f, 330.0f}, {400.0f, 40.0f}, kSoulTowerMsg, 28);
  tv::GameObject* steps = UiObject("Steps", window, {0.0f, 40.0f}, {620.0f, 520.0f});
  auto* tower = window->AddComponent<DungeonWindow>();
  const tv::Handle<DungeonWindow> handle = H(tower);
  // The window is given only this parent and no list of tabs, so its children should stay the step
  // tabs alone, in step order.
  tower->ParTrans = steps->handle();
  for (int i = 0; i < kSoulSteps; ++i) {
    // Two columns and five rows from the top: step 9 is at x = 155 and y = 220 - 400 = -180.
    const float x = i % 2 == 0 ? -155.0f : 155.0f;
    const float y = 220.0f - 100.0f * static_cast<float>(i / 2);
    tv::Button* button = ButtonWidget("StepTab" + tv::text::FormatInt(i), steps, {x, y}, {300.0f, 90.0f}, -1, [handle, i] {
      if (DungeonWindow* w = handle.Get()) w->OnClick(i);
    });
    tv::GameObject* object = &button->gameObject();
    // The tab component shares the button's object and keeps a handle to it, along with the texts
    // for the step's name and its lock.
    auto* tab = object->AddComponent<StageTab>();
    tab->ClickBtn = H(button);
    tab->StageText = H(TextWidget("StageText", object, {0.0f, 15.0f}, {280.0f, 34.0f}, {}, 24));
    tab->LockText = H(TextWidget("LockText", object, {0.0f, -22.0f}, {280.0f, 26.0f}, {}, 18));
    tab->SelectActiveUI = Marker("SelectActiveUI", object, {0.0f, 0.0f}, {300.0f, 90.0f})->handle();
  }
  // The argument 0 is the same index under which the button and its price are stored below; this
  // window fills only that one place.
  tv::Button* start = ButtonWidget("SoulStartBtn", window, {0.0f, -280.0f}, {240.0f, 90.0f}, kEnergyMsg, [handle] {
    if (DungeonWindow* w = handle.Get()) w->OnStartClick(0);
  });
  tower->Buybtnlist[0] = H(start);
  tower->Starttext[0] = H(TextWidget("Starttext", &start->gameObject(), {0.0f, -30.0f}, {200.0f, 28.0f}, "5", 20));
  return window;
}

// ---- The demon hunt window ----

tv::GameObject* BuildDemonWindow(tv::GameObject* menu) {
  tv::GameObject* window = UiObject("DemonWindow", menu, {0.0f, -40.0f}, {680.0f, 760.0f}, false);
  Label("Title", window, {0.0f, 330.0f}, {400.0f, 40.0f}, kDemonHuntMsg, 28);
  auto* demon = window->AddComponent<DemonWindow>();
  Label("BestScoreLabel", window, {0.0f, 120.0f}, {400.0f, 36.0f}, kBestScoreMsg, 24);
  // Created empty; the figure is for the component to fill in, while the label above it has a
  // fixed message.
  demon->BestScoreText = H(TextWidget("BestScoreText", window, {0.0f, 70.0f}, {400.0f, 50.0f}, {}, 36));
  demon->TicketText = H(Label("TicketText", window, {0.0f, -160.0f}, {300.0f, 30.0f}, kDevilTicketMsg, 22));
  // The callback's handle is taken from the component made above, so the button can be created and
  // stored in a single step.
  demon->StartButton = H(ButtonWidget("DemonStartBtn", window, {0.0f, -220.0f}, {240.0f, 90.0f}, kDemonHuntMsg,
                                      [handle = H(demon)] {
                                        if (DemonWindow* w = handle.Get()) w->OnStartClick();
                                      }));
  return window;
}

// ---- The arena window ----

// Its parent is the dungeon menu, which the duel's start hides together with it.
tv::GameObject* BuildArenaWindow(tv::GameObject* menu) {
  tv::GameObject* window = UiObject("PVPStageWindow", menu, {0.0f, -40.0f}, {680.0f, 760.0f}, false);
  Label("Title", window, {0.0f, 330.0f}, {400.0f, 40.0f}, kArenaMsg, 28);
  auto* arena = window->AddComponent<PVPStageWindow>();
  arena->TicketText = H(Label("TicketText", window, {0.0f, -160.0f}, {300.0f, 30.0f}, kDuelTicketMsg, 22));
  arena->StartButton = H(ButtonWidget("PVPStartBtn", window, {0.0f, -220.0f}, {240.0f, 90.0f}, kArenaMsg,
                                      [handle = H(arena)] {
                                        if (PVPStageWindow* w = handle.Get()) w->OnStartClick();
                                      }));
  return window;
}

// The soul tower and the demon hunt come into the quest chain later than the field dungeons:
// until then their tabs lie under a lock that names the quest that opens them (its number in
// the chain and its goal). The arena stays open: the duel ticket keeps a new player out.
struct TabLock {
  // Zero marks a tab that has no lock at all; the goal message beside it is then never read.
  int openIndex;    // the quest index from which the lock is gone
  int goalMessage;  // the goal text of that quest
};
// In the order of the tabs: field dungeons, soul tower, demon hunt, arena. A new tab needs a row
// at the same place.
constexpr TabLock kTabLocks[4] = {{0, -1}, {38, kSoulTowerGoalMsg}, {68, kDemonHuntGoalMsg}, {0, -1}};

void QuestLock(tv::GameObject* tab, const TabLock& lock) {
  // Made hidden so that its first check runs with its opening index set.
  tv::GameObject* cover = UiObject("QuestLock", tab, {0.0f, 0.0f}, {160.0f, 60.0f}, false);
  // The cover has the tab's own size, 160 by 60, and is see-through enough for the tab's name to
  // show under it.
  scene_build::TouchBacking(cover, tv::Color(0.0f, 0.0f, 0.0f, 0.7f));
  // The text starts with the quest's number: opening index 38 gives 38 / 2 + 1 = 20 and so "20. ",
  // and index 68 gives "35. ", each followed by the goal.
  tv::Text* label = TextWidget("LockText", cover, {0.0f, 0.0f}, {156.0f, 56.0f}, {}, 14);
  // Quest q is in progress at index 2q; players count quests from 1.
  label->gameObject().AddComponent<LanguaageSetADD>(lock.goalMessage, tv::text::FormatInt(lock.openIndex / 2 + 1) + ". ");
  cover->AddComponent<QuestLockDisable>()->OpenIndex = lock.openIndex;
  cover->SetActive(true);
}

// The dungeon menu's tabs: each shows its window and hides the others.
void BuildDungeonTabs(tv::GameObject* menu, const std::vector<tv::GameObject*>& windows) {
  const int messages[4] = {kFieldDungeonMsg, kSoulTowerMsg, kDemonHuntMsg, kArenaMsg};
  const char* names[4] = {"FlowTabBtn", "SoulTabBtn", "DemonTabBtn", "PVPTabBtn"};
  // Each callback takes its own copy of this list, because the windows vector and this local are
  // gone by the time a tab is clicked.
  std::vector<tv::Handle<tv::GameObject>> handles;
  for (tv::GameObject* w : windows) handles.push_back(w->handle());
  // Stops at the shorter of the window list and the four table rows, so a longer list would leave
  // its extra windows without a tab.
  for (size_t i = 0; i < windows.size() && i < 4; ++i) {
    tv::Button* tab = ButtonWidget(names[i], menu, {-255.0f + 170.0f * static_cast<float>(i), 360.0f}, {160.0f, 60.0f}, messages[i],
                 [handles, i] {
                   PlayButtonSound();
                   // The other windows are hidden before the chosen one is shown, so two of them
                   // are not active together. Choosing the open tab again leaves it as it is.
                   for (size_t j = 0; j < handles.size(); ++j)
                     if (j != i && handles[j]) handles[j]->SetActive(false);
                   if (handles[i]) handles[i]->SetActive(true);
                 });
    // The cover is a child of the tab's button and is added after it, so it lies on top of the
    // button it locks.
    if (kTabLocks[i].openIndex > 0) QuestLock(&tab->gameObject(), kTabLocks[i]);
  }
}

// Looks for the group of HUD buttons, so that the entry buttons are shown and hidden with the rest
// of it. If the HUD or the group is not there, the canvas is returned instead: the buttons still
// work but no longer follow the group.
tv::GameObject* HudButtonGroup(tv::GameObject* canvas) {
  tv::GameObject* hud = canvas->Find("StageHUD");
  tv::GameObject* group = hud ? hud->Find("BtnHide") : nullptr;
  if (!group) tv::Log::Warning("stage selection: no HUD button group; the entry buttons go on the canvas");
  return group ? group : canvas;
}

}  // namespace

// The chapter window comes first, since its opening button needs its handle. The dungeon part
// depends on the menu passed in.
void BuildStageSelection(tv::GameObject* canvas, tv::GameObject* dungeonMenu) {
  tv::GameObject* chapters = BuildChapterWindow(canvas);
  tv::GameObject* group = HudButtonGroup(canvas);
  ButtonWidget("StageMenuBtn", group, {0.0f, 50.0f}, {180.0f, 70.0f}, kStageMsg, [handle = chapters->handle()] {
    PlayButtonSound();
    if (handle) handle->SetActive(true);
  });
  // Without a dungeon menu the chapter window and its button are still complete; only the dungeon
  // button, windows and tabs are left out.
  if (!dungeonMenu) return;
  ButtonWidget("DungeonMenuBtn", group, {0.0f, -40.0f}, {180.0f, 70.0f}, kDungeonMsg, [handle = dungeonMenu->handle()] {
    PlayButtonSound();
    if (handle) handle->SetActive(true);
  });
  tv::GameObject* field = BuildFieldDungeonWindow(dungeonMenu);
  tv::GameObject* soul = BuildSoulTowerWindow(dungeonMenu);
  tv::GameObject* demon = BuildDemonWindow(dungeonMenu);
  tv::GameObject* arena = BuildArenaWindow(dungeonMenu);
  // This order is fixed by the tab tables. All four windows are still hidden here, and the line
  // below opens the first.
  BuildDungeonTabs(dungeonMenu, {field, soul, demon, arena});
  // The field dungeons are what the menu shows first.
  field->SetActive(true);
}

// `roulette` may be null, which leaves the result window with an empty handle. Only the stage
// result is returned; the demon hunt's is built as well, but its pointer is dropped.
ResultWindow* BuildResultWindows(tv::GameObject* canvas, Roulette* roulette) {
  tv::GameObject* root = UiObject("ResultWindow", canvas, {0.0f, 0.0f}, {720.0f, 1280.0f});
  // Hidden before the component is added, so that ResultWindow does not come alive until its
  // references are set.
  root->SetActive(false);
  auto* results = root->AddComponent<ResultWindow>();
  results->rouletteWindow = H(roulette);
  // The visible panel is a child of the root that carries the component. The component can thus be
  // alive and waiting while the panel is hidden.
  tv::GameObject* window = Panel("WindowObject", root, {0.0f, 60.0f}, {600.0f, 420.0f}, false);
  results->WindowObject = window->handle();
  Label("Title", window, {0.0f, 160.0f}, {500.0f, 50.0f}, kStageClearMsg, 34);
  EnsureRewardSlotTemplate();
  // The prefab is kept as a template name, not as an object, which is why the template is ensured
  // just before. ResultSlotItem is the place set aside for the slots.
  results->ResultSlotItemPrefab = meta_templates::kRewardSlot;
  results->ResultSlotItem = UiObject("ResultSlotItem", window, {0.0f, 20.0f}, {560.0f, 150.0f})->handle();
  results->CloseSlider = H(UiObject("CloseSlider", window, {0.0f, -110.0f}, {500.0f, 24.0f})->AddComponent<tv::Slider>());
  const tv::Handle<ResultWindow> handle = H(results);
  ButtonWidget("CloseBtn", window, {260.0f, 170.0f}, {60.0f, 60.0f}, -1, [handle] {
    PlayButtonSound();
    if (ResultWindow* r = handle.Get()) r->CloseClick();
  });
  // Brings the component alive; the inner panel was made hidden and stays so until a result is to
  // be shown.
  root->SetActive(true);
  BuildDemonResultWindow(canvas);
  return results;
}

DemonResultWindow* BuildDemonResultWindow(tv::GameObject* canvas) {
  // The demon hunt's result lies in the stage event windows, which open it.
  tv::GameObject* events = canvas->Find("StageEventUI");
  // Searched in two steps, so a missing event layer and a missing window inside it end in the same
  // null.
  tv::GameObject* demonRoot = events ? events->Find("DemonResultWindow") : nullptr;
  // Not fatal: BuildResultWindows ignores the null, and the stage result window works without this
  // one.
  if (!demonRoot) {
    tv::Log::Warning("stage selection: no demon hunt result window to fill");
    return nullptr;
  }
  // The object already exists, so it is filled in place. Its active state is not touched here, as
  // the opening belongs to the event windows.
  scene_build::TouchBacking(demonRoot, tv::Color(0.1f, 0.1f, 0.15f, 0.95f));
  auto* demon = demonRoot->AddComponent<DemonResultWindow>();
  Label("Title", demonRoot, {0.0f, 240.0f}, {500.0f, 50.0f}, kDemonHuntMsg, 34);
  Label("BestScoreLabel", demonRoot, {0.0f, 160.0f}, {400.0f, 30.0f}, kBestScoreMsg, 22);
  // The texts for the high score, the current score and the red gem reward start empty and are
  // reached through these handles when a hunt ends.
  demon->HighScoreText = H(TextWidget("HighScoreText", demonRoot, {0.0f, 120.0f}, {400.0f, 40.0f}, {}, 30));
  demon->CurrentScore = H(TextWidget("CurrentScore", demonRoot, {0.0f, 20.0f}, {400.0f, 60.0f}, {}, 44));
  demon->RedGemRewardText = H(TextWidget("RedGemRewardText", demonRoot, {0.0f, -80.0f}, {300.0f, 40.0f}, {}, 30));
  ButtonWidget("DemonResultBtn", demonRoot, {0.0f, -220.0f}, {240.0f, 80.0f}, 30, [handle = H(demon)] {
    PlayButtonSound();
    if (DemonResultWindow* w = handle.Get()) w->OnClick();
  });
  return demon;
}

}  // namespace stage_select
