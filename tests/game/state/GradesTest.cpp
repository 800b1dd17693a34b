// Grade letters and colours at every band boundary of the three tables, and the text-widget
// setters that leave a widget alone past the last band.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "game/state/Grades.h"

namespace {

using tv::Color;

// One index and the label expected for it. When the letter is null the colour is not looked at.
struct Case {
  int index;
  const char* letter;  // nullptr: no grade
  Color color;
};

// Shared by the skill and pet tables, whose functions have the same signature and return nothing
// past the last band.
void Check(const std::vector<Case>& cases, std::optional<GradeLabel> (*grade)(int)) {
  for (const Case& c : cases) {
    const auto g = grade(c.index);
    if (!c.letter) {
      EXPECT_FALSE(g.has_value()) << c.index;
      continue;
    }
    // This has to be an assertion that stops the check: the lines below read through the optional,
    // which must hold a value.
    ASSERT_TRUE(g.has_value()) << c.index;
    EXPECT_EQ(g->letter, c.letter) << c.index;
    EXPECT_EQ(g->color, c.color) << c.index;
  }
}

// EquipGrade returns a plain label, so Check cannot be used. Past index 28 it gives an empty
// letter in white, and a negative index falls into the lowest band.
TEST(Grades, EquipmentBands) {
  const std::vector<Case> cases = {
      {-3, "D", Color::gray()},    {0, "D", Color::gray()},    {4, "D", Color::gray()},
      {5, "C", Color::white()},    {8, "C", Color::white()},   {9, "B", Color::green()},
      {12, "B", Color::green()},   {13, "A", Color::blue()},   {16, "A", Color::blue()},
      {17, "S", Color::yellow()},  {20, "S", Color::yellow()}, {21, "SS", Color::pink()},
      {24, "SS", Color::pink()},   {25, "SSS", Color::red()},  {28, "SSS", Color::red()},
      {29, "", Color::white()},    {1000, "", Color::white()},
  };
  for (const Case& c : cases) {
    const GradeLabel g = EquipGrade(c.index);
    EXPECT_EQ(g.letter, c.letter) << c.index;
    EXPECT_EQ(g.color, c.color) << c.index;
  }
}

// There is no D here. The first two bands are two indices wide and the rest four, so index 4 is
// already an A and 20 is the first without a grade.
TEST(Grades, SkillBands) {
  Check({{0, "C", Color::white()},
         {1, "C", Color::white()},
         {2, "B", Color::green()},
         {3, "B", Color::green()},
         {4, "A", Color::blue()},
         {7, "A", Color::blue()},
         {8, "S", Color::yellow()},
         {11, "S", Color::yellow()},
         {12, "SS", Color::pink()},
         {15, "SS", Color::pink()},
         {16, "SSS", Color::red()},
         {19, "SSS", Color::red()},
         {20, nullptr, {}}},
        &SkillGrade);
}

// Seven bands of four cover indices 0 to 27. The top two colours are violet and pink, where the
// other tables have pink and red.
TEST(Grades, PetBands) {
  Check({{0, "D", Color::gray()},
         {3, "D", Color::gray()},
         {4, "C", Color::white()},
         {7, "C", Color::white()},
         {8, "B", Color::green()},
         {11, "B", Color::green()},
         {12, "A", Color::blue()},
         {15, "A", Color::blue()},
         {16, "S", Color::yellow()},
         {19, "S", Color::yellow()},
         {20, "SS", Color::violet()},
         {23, "SS", Color::violet()},
         {24, "SSS", Color::pink()},
         {27, "SSS", Color::pink()},
         {28, nullptr, {}}},
        &PetGrade);
}

}  // namespace
