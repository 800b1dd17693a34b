#pragma once
// The shell's templates: the toast row, the info line and the feed line.
namespace shell_templates {
inline constexpr const char* kToastRow = "UI/SystemMsg";
inline constexpr const char* kInfoLine = "UI/InfoMsg";
inline constexpr const char* kFeedLine = "UI/InfoFeedMsg";
}  // namespace shell_templates

// Registers the templates above (again, if they were cleared).
void RegisterShellTemplates();
