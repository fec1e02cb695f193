#pragma once

namespace rr {

constexpr int kDemoBuildIndex = 90;

// Names in the demo scene that tests and screenshots look for.
inline constexpr const char* kDemoButtonName = "Btn_Demo";
inline constexpr const char* kDemoStatusName = "Txt_Status";
inline constexpr const char* kDemoStatusStart = "Press the button";

// The drawing showcase, scene "demo": terrain, a few meshes, a particle fire and a UI
// with text, a half-filled image and a button that rewrites a text when clicked.
void RegisterDemoScene();

}  // namespace rr
