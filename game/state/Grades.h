#pragma once
// Grade letters and colours. Items are ordered by index, and a band of indexes forms a grade.
// Equipment, skills and pets follow three separate tables: skills have no "D" and narrower low
// bands, and the pet "SS" and "SSS" colours differ from the others.
#include <optional>
#include <string>

#include "engine/math/Color.h"

struct GradeLabel {
  std::string letter;
  tv::Color color;
};

// Every index has an equipment grade; indexes past the last band read as an empty white letter.
GradeLabel EquipGrade(int index);
// No grade (the label is left as it is) from index 20 on for skills and 28 on for pets.
std::optional<GradeLabel> SkillGrade(int index);
std::optional<GradeLabel> PetGrade(int index);
