#pragma once
// The relic window. Relics 0 to 14 (A) are owned once found in the 300-gem box and then levelled
// with clover up to their limit; relics 15 to 25 (B) gain a copy from each draw of the 450-gem
// box (ten from the 4,500-gem box), and each copy buys one enhancement try whose chance falls as
// the level rises. A press acts once and holding repeats; A rows speed up, B rows do not.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RelicsStateButton : public tv::Component {
 public:
  tv::Handle<tv::Text> LevelText;
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> ContantsText;  // the stat and its value now and at the next level
  tv::Handle<tv::Text> PriceText;     // A: the clover price or "MAX"; B: the copies and the chance
  tv::Handle<tv::Image> BuyBtn;
  tv::Handle<tv::Image> IconImage;
  int indexType = 0;  // the relic of the row
  bool BtnActive = false;

  void OnDisable() override { BtnActive = false; }

  void Init(int index);
  // The A-row and B-row redraws.
  void OnRefresh(std::int64_t level, double Price);
  void OnRefreshB(std::int64_t level);
  void SetButtonActive(bool isActive);
  // One clover level-up of an A relic; one enhancement try of a B relic.
  void UpGrade();
  void UpGrade2();
  // The start of a press on an A row and on a B row; the end of either.
  void OnClick();
  void OnClick2();
  void OnExitClick();

 private:
  void SetContents(std::int64_t level);
};

class RelicsWindow : public tv::Component {
 public:
  static constexpr int MaxRelics = 15;
  static constexpr int MaxRelicsB = 26;
  static constexpr int kBoxPrice = 300;
  static constexpr int kBoxPriceB = 450;
  static constexpr int kBoxPriceC = 4500;

  std::vector<tv::Handle<RelicsStateButton>> ButtonArray;  // filled when the window is made
  tv::Handle<tv::GameObject> BtsPar;   // child i: the row of relic i
  tv::Handle<tv::GameObject> BtsPar2;  // child i: the row of relic 15 + i
  float timer = 0.0f;
  // The reveal cards; each shows a relic's icon ("IconImage") and name ("NameText").
  std::vector<tv::Handle<tv::GameObject>> equipBox;
  tv::Handle<tv::GameObject> OpenWindow;   // the reveal panel
  tv::Handle<tv::GameObject> CloseButton;  // the reveal panel's close button
  tv::Handle<tv::Button> GemBuyBtn;
  tv::Handle<tv::Text> GemBuyBtnText;
  tv::Handle<tv::Text> GemBuyBtnCountText;
  tv::Handle<tv::Button> GemBuyBtnB;
  tv::Handle<tv::Text> GemBuyBtnBText;
  tv::Handle<tv::Button> GemBuyBtnC;
  tv::Handle<tv::Text> GemBuyBtnCText;
  bool BtnACtive1 = false;  // at least one A relic is not owned yet
  std::vector<tv::Handle<tv::GameObject>> relicsWindowArray;  // the tab panels
  bool IsTenOpen = false;

  void Awake() override;
  void OnEnable() override { WindowRefresh(); }
  // A reveal cut short by closing the window leaves its panel with a way out.
  void OnDisable() override;
  void Update() override;

  void WindowRefresh();
  void FullRelicsCheck();
  void GemBtnCheck();
  void OnClickTab(int index);

  // The three boxes: 300 gems for an A relic not owned yet, 450 gems for one B copy, 4,500 gems
  // for ten B copies. Each shows its draw on the reveal panel.
  void RelicsOpen();
  void RelicsOpenB();
  void RelicsOpenC();
  // The reveal: the cards turn up one by one, then the close button shows.
  tv::Routine OpenClick();

 private:
  void ShowOnCard(size_t card, int relic);
  void StartReveal();
  // The cards the current box shows: all ten for the ten-box, else the first.
  size_t RevealedCards() const;
};
