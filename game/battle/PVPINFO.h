#pragma once
// The arena opponent's snapshot as the ranking server sends it: look, speed, eight stat
// values, four skills and their levels, name and ranking.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PVPINFO {
 public:
  std::uint8_t skinIndex = 1;
  std::uint8_t WeaponIndex = 1;
  std::uint8_t shiedIndex = 1;
  float TotalSpeed = 1.0f;
  double myHp = 100.0;
  double TotalDamage = 100.0;
  double nCri = 0.001;
  double sCri = 0.001;
  double pCri = 0.001;
  double ndam = 1.0;
  double sdam = 1.0;
  double pdam = 1.0;
  std::vector<std::uint8_t> skid;
  std::vector<std::uint8_t> sklv;
  std::optional<std::string> name;  // none until a reply names the opponent
  int ranking = 0;
};
