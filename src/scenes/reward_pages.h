#pragma once

namespace engine {
class GameObject;
}

namespace rr {

class AdManager;

// The framework's reward pop-ups (welcome gift, daily gift, offline earnings, gift box,
// coins added, rate, share) on a canvas of their own above every scene's screens. The
// canvas survives scene loads with the first scene's services.
// The welcome gift shows the amount the ad manager pays.
engine::GameObject* BuildRewardPages(const AdManager& ads);

}  // namespace rr
