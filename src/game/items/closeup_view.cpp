/*
 * Picks the close-up viewer's face each frame from the panel's position and the slots' selection
 * flags, so that the two are not shown together.
 */
#include "game/items/closeup_view.h"

#include "game/presentation/shown.h"
#include "game/room/room_facts.h"
#include "game/state/flags.h"

namespace game {

void CloseUpView::Describe(engine::ClassInfo<CloseUpView>& c) {
    c.field("PanelItems", &CloseUpView::PanelItems);
    c.field("PickupView", &CloseUpView::PickupView);
    c.field("MagnifierView", &CloseUpView::MagnifierView);
}

void CloseUpView::Update() {
    // Closed means parked exactly at kClosedX; a missing panel also counts as closed, which hides
    // both faces.
    const bool open = PanelItems && PanelItems->LocalPosition().x != room::kClosedX;
    bool selected = false;
    for (int slot = 1; slot <= 10; ++slot) selected = selected || flag::IsSet(flag::Selected(slot));
    SetShown(PickupView, open && !selected);
    SetShown(MagnifierView, open && selected);
}

}  // namespace game
