#pragma once

namespace engine {
class GameObject;
}

namespace rr {

// The framework's reward pop-ups (welcome gift, daily gift, offline earnings, gift box,
// coins added, rate, share) on a canvas of their own above every scene's screens. The
// canvas survives scene loads with the first scene's services.
engine::GameObject* BuildRewardPages();

}  // namespace rr
