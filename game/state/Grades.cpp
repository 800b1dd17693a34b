/*
 * Maps an item index to a grade letter and colour through three independent chains of upper
 * bounds. Each chain tests its bounds in rising order and the first that fits wins, so reordering
 * the tests would change the grades.
 */
#include "game/state/Grades.h"

using tv::Color;

GradeLabel EquipGrade(int index) {
  // The lowest band holds five indexes (negative ones included), every other band four.
  if (index <= 4) return {"D", Color::gray()};
  if (index <= 8) return {"C", Color::white()};
  if (index <= 12) return {"B", Color::green()};
  // The edges 12, 16, 20 and 24 are also where EquipRules::GradeFactor steps up.
  if (index <= 16) return {"A", Color::blue()};
  if (index <= 20) return {"S", Color::yellow()};
  if (index <= 24) return {"SS", Color::pink()};
  if (index <= 28) return {"SSS", Color::red()};
  return {"", Color::white()};
}

// A negative index falls into "C", not into the empty result.
std::optional<GradeLabel> SkillGrade(int index) {
  if (index <= 1) return GradeLabel{"C", Color::white()};
  if (index <= 3) return GradeLabel{"B", Color::green()};
  if (index <= 7) return GradeLabel{"A", Color::blue()};
  if (index <= 11) return GradeLabel{"S", Color::yellow()};
  if (index <= 15) return GradeLabel{"SS", Color::pink()};
  if (index <= 19) return GradeLabel{"SSS", Color::red()};
  return std::nullopt;
}

// Bands are four wide: index 17 lies in 16 to 19 and reads "S".
std::optional<GradeLabel> PetGrade(int index) {
  if (index <= 3) return GradeLabel{"D", Color::gray()};
  if (index <= 7) return GradeLabel{"C", Color::white()};
  if (index <= 11) return GradeLabel{"B", Color::green()};
  if (index <= 15) return GradeLabel{"A", Color::blue()};
  if (index <= 19) return GradeLabel{"S", Color::yellow()};
  if (index <= 23) return GradeLabel{"SS", Color::violet()};
  if (index <= 27) return GradeLabel{"SSS", Color::pink()};
  return std::nullopt;
}
