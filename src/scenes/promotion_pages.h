#pragma once
#include "engine/core/game_object.h"
#include "engine/math/vector2.h"

namespace rr {

// The menu ad and the exit dialog, on a canvas of their own that survives every scene
// load and draws above every scene's. Built with the first scene's services.
void BuildPromotionPages();

// A more-games card inside `parent`. Built inactive when its page activates it on every
// showing (the main menu); active inside a page that is itself activated to show.
engine::GameObject* BuildMoreGamesCard(engine::GameObject* parent, engine::Vector2 anchor,
                                       engine::Vector2 pos, bool active);

}  // namespace rr
