#pragma once
// The ticker screen's buy and sell panels and the switch between them. Both act on the account
// of coin holdings through the row they are set to.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/InputField.h"

class SoloCahrtBtn;

class SoloBuyBtn : public tv::Component {
 public:
  tv::Handle<tv::InputField> input;  // the amount
  tv::Handle<SoloCahrtBtn> Chartbtn;

  // The input starts at the row's price as the account gives it.
  void OnEnable() override;
  void OnBuyClick();
};

class SoloSellBtn : public tv::Component {
 public:
  tv::Handle<tv::InputField> input;
  tv::Handle<SoloCahrtBtn> Chartbtn;

  // The input starts at the row's coin count.
  void OnEnable() override;
  void OnSellClick();
};

class SoloBtnShop : public tv::Component {
 public:
  tv::Handle<tv::GameObject> StartBuy;
  tv::Handle<tv::GameObject> BuyList;
  tv::Handle<tv::GameObject> SellList;

  // Opens on the start panel.
  void OnEnable() override;
};

// The amount typed into a panel: nullopt (logged) when the text is not a number.
std::optional<double> SoloAmount(const std::string& text);
