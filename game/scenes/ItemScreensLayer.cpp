/*
 * Builds the equipment, skill and pet screens inside the lobby windows they are given. Each public
 * builder makes sure the slot templates exist, lays its screen out under an inactive root, links
 * list, info panel and widgets through handles, and activates the root last, so the components
 * come alive fully wired. The skill and pet screens share one template for their common parts; the
 * equipment screen adds tabs and a costume panel with a model preview. Button callbacks hold
 * handles and check them at each press, so they do nothing once their component is gone.
 */
#include "game/scenes/ItemScreensLayer.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "game/meta/Costume.h"
#include "game/meta/EquipItemInfo.h"
#include "game/meta/EquipItemSlot.h"
#include "game/meta/EquipList.h"
#include "game/meta/ItemSlotTemplates.h"
#include "game/meta/PetList.h"
#include "game/meta/SkillList.h"
#include "game/meta/SkinShop.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellContent.h"
#include "platform/text/NumberText.h"

namespace item_screens {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::Label;
using scene_build::TextWidget;
using scene_build::UiObject;

namespace {

// The position in this array is the tab number passed to EquipList::OnRefresh, so the order here
// must agree with the order the list expects.
constexpr int kTabMsgs[] = {84, 85, 963, 38};  // weapon, shield, amulet, skin
constexpr int kUpgradeMsg = 92;
constexpr int kEquipMsg = 716;
constexpr int kCombineMsg = 853;
constexpr int kBuyMsg = 753;
constexpr int kLevelUpMsg = 946;
constexpr int kChooseSlotMsg = 993;
constexpr int kSelectMsg = 46;
constexpr float kWidth = 640.0f;

// Numbers sibling objects from a common base: Name("Tab", 2) gives "Tab2".
std::string Name(const char* base, int index) { return base + tv::text::FormatInt(index); }

// A button that runs `action` on the component behind `handle` while it lives.
template <class T>
tv::Button* ActionButton(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                         int message, T* target, void (T::*action)()) {
  // `target` must not be null, as its handle is taken while the button is built. The method
  // pointer is copied into the callback; the component is looked up again at each press.
  return ButtonWidget(name, parent, position, size, message, [handle = target->template handle<T>(), action] {
    if (T* t = handle.Get()) (t->*action)();
  });
}

// A button whose press starts and whose release ends a hold.
template <class T>
tv::Button* HoldButton(const std::string& name, tv::GameObject* parent, tv::Vector2 position, tv::Vector2 size,
                       int message, T* target, void (T::*press)(), void (T::*release)()) {
  // Built without a click action: the press listener already starts the work, and a click on top
  // of it would be a second trigger for the same tap.
  tv::Button* button = ButtonWidget(name, parent, position, size, message, nullptr);
  button->onPressDown.AddListener([handle = target->template handle<T>(), press] {
    if (T* t = handle.Get()) (t->*press)();
  });
  button->onPressUp.AddListener([handle = target->template handle<T>(), release] {
    if (T* t = handle.Get()) (t->*release)();
  });
  return button;
}

// The panel's large slot: a slot from the list's template that is only shown, never pressed.
template <class Slot>
Slot* LargeSlot(const char* templatePath, tv::GameObject* parent) {
  // Gives null when the template cannot be instantiated or carries no Slot, so callers test the
  // result and leave ItemSlot unset. The templates have to be registered before this runs.
  tv::GameObject* object = tv::Templates::Instantiate(templatePath, tv::Vector3::zero(), tv::Quaternion::identity(), parent);
  if (!object) return nullptr;
  object->name = "ItemSlot";
  // The template is a working list entry with its own button; switching that off keeps a tap on
  // the large slot from acting like a tap in the list.
  if (tv::Button* button = object->GetComponent<tv::Button>()) button->interactable = false;
  return object->GetComponent<Slot>();
}

// The texts of an info panel: the two effect blocks, the price, the currency held.
template <class Info>
void PanelTexts(tv::GameObject* print, Info* info) {
  // Two rows of two columns, with labels on the left and their numbers on the right. The left
  // column spans x -240 to 0 and the right one 20 to 220; the rows span y 30 to 130 and -80 to 20.
  // Works for any Info that has these four fields.
  info->EquipStateText = TextWidget("EquipStateText", print, {-120.0f, 80.0f}, {240.0f, 100.0f}, {}, 18)->template handle<tv::Text>();
  info->EquipStateNumText = TextWidget("EquipStateNumText", print, {120.0f, 80.0f}, {200.0f, 100.0f}, {}, 18)->template handle<tv::Text>();
  info->BaseStateText = TextWidget("BaseStateText", print, {-120.0f, -30.0f}, {240.0f, 100.0f}, {}, 18)->template handle<tv::Text>();
  info->BaseStateNumText = TextWidget("BaseStateNumText", print, {120.0f, -30.0f}, {200.0f, 100.0f}, {}, 18)->template handle<tv::Text>();
}

// One card per costume, stacked downwards 80 units apart: card 0 at y 330, card 3 at y 90. With a
// height of 76 that leaves a gap of 4 between neighbours.
void BuildCostumeCards(tv::GameObject* panel, CostumeManager* manager) {
  for (int i = 0; i < CostumeManager::kCostumeCount; ++i) {
    tv::GameObject* cardObject = UiObject(Name("CostumeBtn", i), panel, {0.0f, 330.0f - 80.0f * static_cast<float>(i)}, {kWidth, 76.0f});
    auto* card = cardObject->AddComponent<CostumeBtn>();
    card->TitleText = TextWidget("TitleText", cardObject, {-250.0f, 0.0f}, {120.0f, 30.0f}, {}, 20)->handle<tv::Text>();
    card->ContantsText = TextWidget("ContantsText", cardObject, {-70.0f, 0.0f}, {220.0f, 30.0f}, {}, 18)->handle<tv::Text>();
    // The buy button and the hidden level-up group below cover the same right-hand part of the
    // card, so only one of them should show at a time.
    tv::Button* buy = ActionButton("BuyBtn", cardObject, {220.0f, 0.0f}, {170.0f, 60.0f}, kBuyMsg, card, &CostumeBtn::BuySkinClick);
    card->BuyBtn = buy->handle<tv::Button>();
    card->BuyPriceText = TextWidget("BuyPriceText", &buy->gameObject(), {0.0f, -18.0f}, {160.0f, 24.0f}, {}, 16)->handle<tv::Text>();
    // The wear button lies in the level-up group, which shows only for an owned costume.
    tv::GameObject* group = UiObject("UpGradeBtn", cardObject, {150.0f, 0.0f}, {320.0f, 70.0f}, false);
    card->UpGradeBtn = group->handle();
    tv::Button* levelUp = HoldButton("LevelUpBtn", group, {-70.0f, 0.0f}, {170.0f, 60.0f}, kLevelUpMsg, card,
                                     &CostumeBtn::OnLevelClick, &CostumeBtn::OnLevelExitClick);
    // Relies on ButtonWidget putting an Image on the button's own object; the result is used
    // without a null check.
    card->UpGradeBtnActive = levelUp->gameObject().GetComponent<tv::Image>()->handle<tv::Image>();
    card->UpgradePriceText = TextWidget("UpgradePriceText", &levelUp->gameObject(), {0.0f, -18.0f}, {160.0f, 24.0f}, {}, 16)->handle<tv::Text>();
    card->EquipBtn = ActionButton("EquipBtn", group, {100.0f, 0.0f}, {120.0f, 60.0f}, kEquipMsg, card, &CostumeBtn::OnEquipClick)
                         ->handle<tv::Button>();
    // Cards are pushed in order, so the index in costumArray is the costume's number, the same one
    // the preview models use.
    manager->costumArray.push_back(card->handle<CostumeBtn>());
  }
}

// The preview's selection row under the cards: previous and next step through the preview's
// costumes, select takes the one shown. It lies right of the enhancement stones that the screen
// shows under every tab, clear of the stage's joystick in the screen's lower left corner.
void BuildPreviewSelection(tv::GameObject* costumePanel, SkinShop* swap) {
  // All three buttons share this height. The row starts at x 104, just past the stone count, which
  // ends at x 100, and runs through 156, 164 to 276 and 280 to 324. Widening a button means moving
  // its neighbours.
  constexpr float y = -375.0f;
  tv::Button* previous = ActionButton("PreBtn", costumePanel, {130.0f, y}, {52.0f, 44.0f}, -1, swap, &SkinShop::OnPre);
  TextWidget("Arrow", &previous->gameObject(), {0.0f, 0.0f}, {52.0f, 44.0f}, "<", 28);
  ActionButton("SelectSkinBtn", costumePanel, {220.0f, y}, {112.0f, 44.0f}, kSelectMsg, swap, &SkinShop::OnSelectSkin);
  tv::Button* next = ActionButton("NextBtn", costumePanel, {302.0f, y}, {44.0f, 44.0f}, -1, swap, &SkinShop::OnNext);
  TextWidget("Arrow", &next->gameObject(), {0.0f, 0.0f}, {44.0f, 44.0f}, ">", 28);
}

// The panel's camera swap (a preview stand while the panel shows, the stage otherwise), the
// preview's models, one per costume, hidden until something shows one, and its selection row.
void BuildCostumePreview(tv::GameObject* costumePanel) {
  tv::GameObject* preview = tv::GameObject::Create("SkinCamTarget");
  preview->SetActive(false);
  tv::GameObject* stage = tv::GameObject::Create("StageCamTarget");
  // Sits on the costume panel itself, which is still hidden here, so both camera targets are set
  // before the component first comes alive. Index 0 is the preview stand, index 1 the stage.
  auto* swap = costumePanel->AddComponent<SkinShop>();
  swap->CamTarget[0] = preview->handle();
  swap->CamTarget[1] = stage->handle();
  BuildPreviewSelection(costumePanel, swap);
  auto* models = tv::GameObject::Create("CostumePreview", preview)->AddComponent<CatEquip>();
  for (int i = 0; i < CostumeManager::kCostumeCount; ++i) {
    tv::GameObject* model = tv::GameObject::Create(Name("Model", i), &models->gameObject());
    model->AddComponent<tv::Animator>();
    model->SetActive(false);
    // Model i goes to obj[i], which has to stay in step with the costume cards.
    models->obj.push_back(model->handle());
  }
}

}  // namespace

// Returns plain pointers to the three main components; the objects belong to the scene, not to the
// caller.
EquipmentScreen BuildEquipmentScreen(tv::GameObject* window) {
  EnsureItemSlotTemplates();
  EquipmentScreen screen{};
  tv::GameObject* root = UiObject("EquipScreen", window, {0.0f, -30.0f}, {kWidth, 800.0f}, false);
  auto* list = root->AddComponent<EquipList>();
  list->SlotPrefab = item_slot_templates::kEquipSlot;
  tv::GameObject* listPanel = UiObject("ListPanel", root, {0.0f, 0.0f}, {kWidth, 700.0f});
  list->ContantsList = UiObject("ContantsList", listPanel, {0.0f, 0.0f}, {kWidth, 700.0f})->handle();
  tv::GameObject* costumePanel = UiObject("CostumePanel", root, {0.0f, 0.0f}, {kWidth, 720.0f}, false);
  auto* costumes = costumePanel->AddComponent<CostumeManager>();
  BuildCostumeCards(costumePanel, costumes);
  BuildCostumePreview(costumePanel);
  // The order matters: entry 0 is the item list's panel and entry 1 the costume panel, which
  // starts hidden.
  list->ItemSkinActive = {listPanel->handle(), costumePanel->handle()};
  // Tabs are centred at x -240, -80, 80 and 240, and their width of 150 leaves 10 units between
  // them. The tab number is captured by value, so each button keeps its own.
  for (int tab = 0; tab < 4; ++tab)
    ButtonWidget(Name("Tab", tab), root, {-240.0f + 160.0f * static_cast<float>(tab), 370.0f}, {150.0f, 46.0f}, kTabMsgs[tab],
                 [handle = list->handle<EquipList>(), tab] {
                   if (EquipList* l = handle.Get()) l->OnRefresh(tab);
                 });

  // The info panel over the list.
  tv::GameObject* infoObject = UiObject("EquipItemInfo", root, {0.0f, 0.0f}, {kWidth, 700.0f});
  // The component lives on the outer object and only the PrintWindow inside it is hidden, so
  // closing the panel does not switch the component off.
  auto* info = infoObject->AddComponent<EquipItemInfo>();
  tv::GameObject* print = UiObject("PrintWindow", infoObject, {0.0f, 0.0f}, {kWidth, 560.0f}, false);
  print->AddComponent<tv::Image>()->color = tv::Color(0.05f, 0.05f, 0.1f, 0.97f);
  info->PrintWindow = print->handle();
  // If no slot could be made, the panel is still built, only without its large slot.
  if (auto* slot = LargeSlot<EquipItemSlot>(item_slot_templates::kEquipSlot, print)) {
    slot->gameObject().transform().localPosition = {0.0f, 200.0f, 0.0f};
    info->ItemSlot = slot->handle<EquipItemSlot>();
  }
  PanelTexts(print, info);
  tv::GameObject* options = UiObject("OptionBtn", print, {0.0f, -180.0f}, {kWidth, 120.0f});
  info->OptionBtn = options->handle();
  tv::Button* upgrade = ActionButton("RevampBtn", options, {-200.0f, 0.0f}, {180.0f, 70.0f}, kUpgradeMsg, info, &EquipItemInfo::OnUpgradeClick);
  info->RevampBtn = upgrade->handle<tv::Button>();
  info->RevampPriceText = TextWidget("RevampPriceText", &upgrade->gameObject(), {0.0f, -22.0f}, {170.0f, 24.0f}, {}, 16)->handle<tv::Text>();
  // Combining acts while the button is held, so it needs the release as well as the press;
  // upgrading is a plain click.
  tv::Button* combine = HoldButton("CombBtn", options, {0.0f, 0.0f}, {180.0f, 70.0f}, kCombineMsg, info,
                                   &EquipItemInfo::OnCombClick, &EquipItemInfo::OnCombExitClick);
  info->CombBtn = combine->gameObject().GetComponent<tv::Image>()->handle<tv::Image>();
  // Equipping goes to the list rather than to the info panel, which is why ActionButton with
  // `info` is not used here.
  ButtonWidget("EquipBtn", options, {200.0f, 0.0f}, {180.0f, 70.0f}, kEquipMsg, [handle = list->handle<EquipList>()] {
    if (EquipList* l = handle.Get()) l->OnEquip();
  });
  ActionButton("InfoCloseBtn", print, {280.0f, 240.0f}, {60.0f, 60.0f}, -1, info, &EquipItemInfo::InfoClose);
  // The stone icon and count hang on the screen's root, not on the info panel, so they stay
  // visible when the panel is closed and on the costume tab.
  ImageWidget("RevampIcon", root, {-120.0f, -370.0f}, {36.0f, 36.0f}, shell_content::ResourceIconPath(4));
  info->HaveRevampText = TextWidget("HaveRevampText", root, {0.0f, -370.0f}, {200.0f, 36.0f}, {}, 22)->handle<tv::Text>();
  info->itemlist = list->handle<EquipList>();

  root->SetActive(true);
  screen.list = list;
  screen.info = info;
  screen.costumes = costumes;
  return screen;
}

namespace {

// What the skill and pet screens share: the list and the panel with its slot and texts.
template <class List, class Info, class Slot>
void BuildCountedScreen(tv::GameObject* root, List* list, Info* info, const char* slotTemplate, int currencyKind) {
  // Expects `list` on `root` and `info` on an object of its own, both made by the caller while
  // `root` is still inactive. Slot has to be the component that `slotTemplate` carries, otherwise
  // the large slot stays unset.
  list->SlotPrefab = slotTemplate;
  list->ContantsList = UiObject("ContantsList", root, {0.0f, 0.0f}, {kWidth, 640.0f})->handle();
  tv::GameObject* print = UiObject("PrintWindow", &info->gameObject(), {0.0f, 0.0f}, {kWidth, 560.0f}, false);
  print->AddComponent<tv::Image>()->color = tv::Color(0.05f, 0.05f, 0.1f, 0.97f);
  info->PrintWindow = print->handle();
  if (auto* slot = LargeSlot<Slot>(slotTemplate, print)) {
    slot->gameObject().transform().localPosition = {0.0f, 200.0f, 0.0f};
    info->ItemSlot = slot->template handle<Slot>();
  }
  PanelTexts(print, info);
  tv::GameObject* options = UiObject("OptionBtn", print, {0.0f, -180.0f}, {kWidth, 120.0f});
  info->OptionBtn = options->handle();
  tv::Button* upgrade = ActionButton("RevampBtn", options, {-120.0f, 0.0f}, {180.0f, 70.0f}, kUpgradeMsg, info, &Info::OnUpgradeClick);
  info->RevampBtn = upgrade->handle<tv::Button>();
  info->RevampPriceText = TextWidget("RevampPriceText", &upgrade->gameObject(), {0.0f, -22.0f}, {170.0f, 24.0f}, {}, 16)->template handle<tv::Text>();
  // Here the info component handles equipping itself, unlike on the equipment screen. Both Info
  // types must offer OnUpgradeClick and OnEquip without arguments to fit ActionButton.
  ActionButton("EquipBtn", options, {120.0f, 0.0f}, {180.0f, 70.0f}, kEquipMsg, info, &Info::OnEquip);
  // WindowActive takes an argument, which ActionButton cannot pass, so the callback is written
  // out.
  ButtonWidget("InfoCloseBtn", print, {280.0f, 240.0f}, {60.0f, 60.0f}, -1, [handle = info->template handle<Info>()] {
    if (Info* i = handle.Get()) i->WindowActive(false);
  });
  // `currencyKind` only picks the icon beside the held amount: 5 for the skill screen, 6 for the
  // pet screen.
  ImageWidget("PointIcon", root, {-120.0f, -370.0f}, {36.0f, 36.0f}, shell_content::ResourceIconPath(currencyKind));
  info->SkillPointText = TextWidget("SkillPointText", root, {0.0f, -370.0f}, {200.0f, 36.0f}, {}, 22)->template handle<tv::Text>();
  info->itemlist = list->template handle<List>();
}

}  // namespace

// The list and the info component come first because the shared builder only fills them in. The
// root is activated after it returns, when their handles are set.
SkillScreen BuildSkillScreen(tv::GameObject* window) {
  EnsureItemSlotTemplates();
  tv::GameObject* root = UiObject("SkillScreen", window, {0.0f, -30.0f}, {kWidth, 800.0f}, false);
  auto* list = root->AddComponent<SkillList>();
  tv::GameObject* infoObject = UiObject("SkillItemInfo", root, {0.0f, 0.0f}, {kWidth, 700.0f});
  auto* info = infoObject->AddComponent<SkillItemInfo>();
  BuildCountedScreen<SkillList, SkillItemInfo, SkillItemSlot>(root, list, info, item_slot_templates::kSkillSlot, 5);
  root->SetActive(true);
  return {list, info};
}

// Besides the shared parts this builds the row of equipped pets and the window that asks for a
// slot. PetEquipList ties them together and is linked to the info panel before anything is
// switched on.
PetScreen BuildPetScreen(tv::GameObject* window, tv::GameObject* canvas) {
  EnsureItemSlotTemplates();
  tv::GameObject* root = UiObject("PetScreen", window, {0.0f, -30.0f}, {kWidth, 800.0f}, false);
  auto* list = root->AddComponent<PetList>();
  tv::GameObject* infoObject = UiObject("PetItemInfo", root, {0.0f, 0.0f}, {kWidth, 700.0f});
  auto* info = infoObject->AddComponent<PetItemInfo>();
  BuildCountedScreen<PetList, PetItemInfo, PetItemSlot>(root, list, info, item_slot_templates::kPetSlot, 6);

  // The equipped pets on the screen, and the pet-equip window with its three slot buttons.
  tv::GameObject* keeper = UiObject("PetEquipList", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, false);
  // Placed on an object directly under the canvas and not under the screen, so closing the pet
  // window does not switch it off. That object is inactive until its lists are filled.
  auto* slots = keeper->AddComponent<PetEquipList>();
  tv::GameObject* equipWindow = UiObject("PetEquipWindow", root, {0.0f, 0.0f}, {kWidth, 400.0f}, false);
  equipWindow->AddComponent<tv::Image>()->color = tv::Color(0.0f, 0.0f, 0.0f, 0.9f);
  Label("ChooseLabel", equipWindow, {0.0f, 150.0f}, {500.0f, 40.0f}, kChooseSlotMsg, 22);
  slots->PetEquipWindow = equipWindow->handle();
  auto* locks = equipWindow->AddComponent<PetSetlevel>();
  // Each pass makes one slot twice, as a small picture at the top of the screen and as a button in
  // the equip window, both at the same x (-200, 0 or 200 for the first three). The index s is the
  // same in MainPetSlot, EquipPetSlot and the number passed to OnEqipSlotClick.
  for (int s = 0; s < PetEquipList::kSlotCount; ++s) {
    const float x = -200.0f + 200.0f * static_cast<float>(s);
    slots->MainPetSlot.push_back(ImageWidget(Name("MainPetSlot", s), root, {x, 330.0f}, {90.0f, 90.0f})->handle<tv::Image>());
    tv::Button* slotButton = ButtonWidget(Name("EquipPetSlot", s), equipWindow, {x, 0.0f}, {150.0f, 150.0f}, -1,
                                          [handle = info->handle<PetItemInfo>(), s] {
                                            if (PetItemInfo* i = handle.Get()) i->OnEqipSlotClick(s);
                                          });
    slots->EquipPetSlot.push_back(slotButton->gameObject().GetComponent<tv::Image>()->handle<tv::Image>());
    // Slot 0 gets no lock, so the lock lists run one behind the slot numbers: slot 1 is
    // ClickBtn[0] and LockImage[0], slot 2 is index 1. The two lists must grow together to stay
    // paired.
    if (s > 0) {
      locks->ClickBtn.push_back(slotButton->handle<tv::Button>());
      tv::GameObject* lock = &ImageWidget("LockImage", &slotButton->gameObject(), {0.0f, 0.0f}, {150.0f, 150.0f}, shell_content::kNullIcon)->gameObject();
      // Locks start hidden, so a slot looks open until something shows its lock.
      lock->SetActive(false);
      locks->LockImage.push_back(lock->handle());
    }
  }
  info->PetEquiplist = slots->handle<PetEquipList>();
  // The keeper goes live before the screen, so PetEquipList is already active when the list and
  // info components wake.
  keeper->SetActive(true);
  root->SetActive(true);
  return {list, info, slots};
}

}  // namespace item_screens
