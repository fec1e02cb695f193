#pragma once

namespace rr {

class AdManager;

// The framework's pop-ups over every scene: the toast, the ad-break notice, the
// watch-to-unlock offer with its bike showroom camera, and the follow pop-up. They
// survive scene loads beside the framework's services; `manager` (when given) gets the
// showroom rig as its Upgrades_N_Camera.
void BuildFrameworkPopUps(AdManager* manager);

}  // namespace rr
