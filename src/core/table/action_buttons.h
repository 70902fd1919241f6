#pragma once
// The start/continue button of the bottom bar and the play, hint, pass,
// sort, previous-trick and restore buttons of the table.

#include "app/client.h"
#include "ui/input.h"

namespace vantry::table {

// A click on `AnNiu(2)` or `Operation(0..5)`; false for other controls.
bool OnActionButton(app::Client& client, const ui::ControlRef& control,
                    const ui::MouseEvent& event);

// The settlement is out: the button answers again and shows continue once a
// deal has been played.
void OfferContinue(app::Client& client);

}  // namespace vantry::table
