#pragma once
#include <string>

#include "engine/math/color.h"
#include "engine/render/rect.h"
#include "engine/render/renderer.h"
#include "engine/services/ad_types.h"
#include "engine/ui/pointer_overlay.h"

namespace engine {

class UiDrawList;

// Draws the desktop network's adverts above every canvas and takes the pointer while
// they cover it: the full-screen advert covers everything and closes from its close
// button (refused until the interstitial is closable); the banner strip opens on a
// press. Headless runs draw nothing unless drawWhenHeadless is set; a full-screen advert
// still takes the pointer there, as it would on any screen, the banner only when drawn.
class AdOverlay : public OverlaySource, public PointerOverlay {
 public:
  static AdOverlay& instance();
  static void EnsureRegistered();

  bool drawWhenHeadless = false;

  // Where things go on a screen of this size, in pixels from the bottom-left corner.
  struct Layout {
    Rect close;   // the full-screen advert's close button
    Rect card;    // the house advert
    Rect banner;  // the strip, when a banner shows
  };
  static Layout LayoutFor(int screenWidth, int screenHeight,
                          AdPosition bannerPosition = AdPosition::Bottom);

  void BuildOverlay(UiDrawList& out, int screenWidth, int screenHeight) override;
  bool OnOverlayPointer(OverlayPointer phase, Vector2 screenPos, int pointerId) override;
  bool Covers(Vector2 screenPos) const override;

 private:
  bool active() const;
  static void text(UiDrawList& out, const std::string& s, float size, float x, float y,
                   const Color& color, bool bold, bool centred);
  bool pressOnClose_ = false;
  bool pressOnBanner_ = false;
};

}  // namespace engine
