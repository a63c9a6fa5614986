// VisualStyle: the per-world selection record.
#include "game/core/VisualStyle.h"

#include "engine/World.h"

namespace {
// These initial values are what the getters return in a world where no setter has run yet.
struct VisualStyleSelection {
    VisualStyle::Style style = VisualStyle::Style::Realistic;
    VisualStyle::MenuMode menuMode = VisualStyle::MenuMode::FreeForAll;
};
// Returns a reference to the current world's record, so the setters change it in place and another
// world's selection stays untouched.
VisualStyleSelection& Selection() {
    return engine::PerWorld<VisualStyleSelection>::Get();
}
}  // namespace

VisualStyle::Style VisualStyle::SelectedStyle() {
    return Selection().style;
}
void VisualStyle::SetSelectedStyle(Style style) {
    Selection().style = style;
}
VisualStyle::MenuMode VisualStyle::SelectedMenuMode() {
    return Selection().menuMode;
}
void VisualStyle::SetSelectedMenuMode(MenuMode mode) {
    Selection().menuMode = mode;
}
