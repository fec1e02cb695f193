/*
 * Paints the current advert over the game and turns presses on it into calls to the desktop ad
 * network. The network holds the advert's state; drawing and pointer handling each take a fresh
 * screen() snapshot and place things with the same LayoutFor(), so what is hit matches what is
 * drawn. The overlay itself remembers only whether a press began on the close button or on the
 * banner. EnsureRegistered() must run before the renderer and the event system know of it.
 */
#include "engine/services/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/render_registry.h"
#include "engine/render/screen.h"
#include "engine/services/desktop_ad_network.h"
#include "engine/ui/event_system.h"

namespace engine {

namespace {
// Above every canvas; the frame-rate display still goes last.
constexpr int kOverlayOrder = 1000;

// Scale factor for sizes written for 1280 by 720. The tighter side decides, so 1920 by 1080 gives
// 1.5 but 1280 by 1440 stays at 1; the floor of 0.25 keeps tiny screens from shrinking things
// further.
float unit(int w, int h) {
  return std::max(0.25f, std::min(w / 1280.0f, h / 720.0f));
}
}  // namespace

AdOverlay& AdOverlay::instance() {
  static AdOverlay o;
  return o;
}

// The renderer and the event system receive raw pointers; the function-local static lives until
// the program exits, so they stay valid.
void AdOverlay::EnsureRegistered() {
  EnsureRendererRegistered();
  Renderer::instance().AddOverlaySource(&instance(), kOverlayOrder);
  EventSystem::AddOverlay(&instance());
}

// At 1280 by 720 the close button is 64 square at (1196, 636), the card 900 by 420 at (190, 150),
// and the banner 672 by 75 at x 304, with y 645 for Top and 0 for Bottom. The banner's width is
// capped at the screen's because the floor in unit() can make it too wide: at 160 pixels across it
// would be 168.
AdOverlay::Layout AdOverlay::LayoutFor(int w, int h, AdPosition bannerPosition) {
  float u = unit(w, h);
  Layout l;
  float size = 64 * u;
  l.close = Rect(w - size - 20 * u, h - size - 20 * u, size, size);
  float cw = std::min(w - 80 * u, 900 * u), ch = std::min(h - 200 * u, 420 * u);
  l.card = Rect((w - cw) / 2, (h - ch) / 2, cw, ch);
  // A standard strip is 320 by 50 points; a point is 1.5 pixels at 1280 by 720.
  float bw = std::min(static_cast<float>(w), 320 * 1.5f * u * 1.4f);
  float bh = 50 * 1.5f * u;
  l.banner = Rect((w - bw) / 2, bannerPosition == AdPosition::Top ? h - bh : 0, bw, bh);
  return l;
}

bool AdOverlay::active() const {
  return !Application::isHeadless || drawWhenHeadless;
}

// x is the middle of the line when centred, otherwise its left edge. The text is decoded to code
// points first, so one multi-byte character gives one glyph.
void AdOverlay::text(UiDrawList& out, const std::string& s, float size, float x, float y,
                     const Color& color, bool bold, bool centred) {
  const std::shared_ptr<Font>& font = Font::Default(bold);
  std::u32string t = DecodeUtf8(s);
  float pen = centred ? x - font->MeasureLine(t, size) / 2 : x;
  const std::shared_ptr<Texture>& atlas = font->atlasFor(size);
  for (char32_t c : t) {
    Font::GlyphQuad q;
    if (font->glyphQuad(c, size, pen, y, q))
      out.AddQuad(Rect::MinMaxRect(q.x0, q.y0, q.x1, q.y1), color, atlas,
                  Rect::MinMaxRect(q.u0, q.v0, q.u1, q.v1));
    // The pen moves on even when a character has no quad, which keeps the gap it should leave.
    pen += font->advance(c, size);
  }
}

// Quads are added from back to front: shadows and backgrounds first, then panels, then their text.
void AdOverlay::BuildOverlay(UiDrawList& out, int w, int h) {
  if (!active()) return;
  DesktopAdNetwork& net = DesktopAdNetwork::instance();
  DesktopAdNetwork::ScreenState s = net.screen();
  if (s.fullScreen == DesktopAdNetwork::FullScreen::None && !s.bannerVisible) return;
  auto adverts = net.houseAdverts();
  // The index wraps round the list, so with 3 adverts number 4 shows the second. An empty list
  // gives a blank advert instead of a modulo by zero.
  const DesktopAdNetwork::HouseAdvert advert =
      adverts.empty() ? DesktopAdNetwork::HouseAdvert{}
                      : adverts[static_cast<size_t>(s.advert) % adverts.size()];
  Layout l = LayoutFor(w, h, s.bannerPosition);
  float u = unit(w, h);
  const Color ink(0.1f, 0.1f, 0.12f), white = Color::white(), badge(1.0f, 0.8f, 0.2f);

  // A full-screen advert hides the banner, so the strip is drawn only when none is up.
  if (s.bannerVisible && s.fullScreen == DesktopAdNetwork::FullScreen::None) {
    Rect b = l.banner;
    out.AddQuad(Rect(b.x - 2 * u, b.y - 2 * u, b.width + 4 * u, b.height + 4 * u),
                Color(0, 0, 0, 0.35f));
    out.AddQuad(b, Color(0.97f, 0.97f, 0.95f));
    const char* label = s.testAd ? "Test ad" : "Ad";
    // Measured with the same bold font and size the label is drawn in, plus 6 units of room on
    // either side.
    float labelWidth = Font::Default(true)->MeasureLine(DecodeUtf8(label), 14 * u) + 12 * u;
    Rect tag(b.x + 8 * u, b.y + b.height - 28 * u, labelWidth, 22 * u);
    out.AddQuad(tag, badge);
    text(out, label, 14 * u, tag.x + tag.width / 2, tag.y + 6 * u, ink, true, true);
    text(out, advert.title, 24 * u, b.x + b.width / 2, b.y + b.height / 2 - 2 * u, ink, true, true);
    text(out, advert.line, 15 * u, b.x + b.width / 2, b.y + 8 * u, Color(0.3f, 0.3f, 0.35f), false,
         true);
  }
  if (s.fullScreen == DesktopAdNetwork::FullScreen::None) return;

  bool rewarded = s.fullScreen == DesktopAdNetwork::FullScreen::Rewarded;
  out.AddQuad(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
              rewarded ? Color(0.05f, 0.09f, 0.16f) : Color(0.08f, 0.12f, 0.08f));
  Rect c = l.card;
  // The shadow is shifted right and down; y grows upwards, hence the minus.
  out.AddQuad(Rect(c.x + 6 * u, c.y - 6 * u, c.width, c.height), Color(0, 0, 0, 0.4f));
  out.AddQuad(c, rewarded ? Color(0.16f, 0.42f, 0.78f) : Color(0.25f, 0.55f, 0.25f));
  out.AddQuad(Rect(c.x, c.y + c.height * 0.56f, c.width, c.height * 0.44f), Color(1, 1, 1, 0.08f));
  text(out, advert.title, 60 * u, c.x + c.width / 2, c.y + c.height * 0.68f, white, true, true);
  text(out, advert.line, 28 * u, c.x + c.width / 2, c.y + c.height * 0.42f, white, false, true);
  Rect play(c.x + c.width / 2 - 130 * u, c.y + 40 * u, 260 * u, 64 * u);
  out.AddQuad(play, badge);
  text(out, "PLAY NOW", 30 * u, play.x + play.width / 2, play.y + 21 * u, ink, true, true);

  // The tag's top edge lies 20 units below the screen's, level with the close button's.
  Rect tag(24 * u, h - 52 * u, s.testAd ? 110 * u : 56 * u, 32 * u);
  out.AddQuad(tag, badge);
  text(out, s.testAd ? "Test ad" : "Ad", 20 * u, tag.x + tag.width / 2, tag.y + 9 * u, ink, true,
       true);

  char buf[64];
  if (rewarded) {
    // Rounding up shows "1 s" until the time is really over. The small subtraction stops a value
    // such as 5.0000001 from showing as 6.
    if (s.rewardEarned)
      std::snprintf(buf, sizeof buf, "Reward granted");
    else
      std::snprintf(buf, sizeof buf, "Reward in %d s",
                    static_cast<int>(std::ceil(s.secondsLeft - 1e-6)));
    text(out, buf, 28 * u, w / 2.0f, h - 50 * u, white, true, true);
    // Share of the advert already watched: 0.5 with half of kRewardedSeconds left. The clamp keeps
    // the bar within its track if the time left strays outside the range.
    float done = static_cast<float>(
        std::clamp(1.0 - s.secondsLeft / DesktopAdNetwork::kRewardedSeconds, 0.0, 1.0));
    Rect bar(c.x, c.y - 30 * u, c.width, 10 * u);
    out.AddQuad(bar, Color(1, 1, 1, 0.2f));
    out.AddQuad(Rect(bar.x, bar.y, bar.width * done, bar.height), badge);
    if (!s.rewardEarned)
      text(out, "Closing now forfeits the reward", 18 * u, w / 2.0f, c.y - 62 * u,
           Color(1, 1, 1, 0.7f), false, true);
  }

  Rect x = l.close;
  out.AddQuad(x, s.closable ? Color(0, 0, 0, 0.7f) : Color(0, 0, 0, 0.35f));
  if (s.closable) {
    text(out, "\xC3\x97", 48 * u, x.x + x.width / 2, x.y + 16 * u, white, true, true);  // ×
  } else {
    // Until the button works it shows the whole seconds to wait, rounded up: 0.3 left shows 1. A
    // negative remainder counts as 0.
    double left = DesktopAdNetwork::kInterstitialClosableAfter - s.secondsShown;
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(std::max(left, 0.0))));
    text(out, buf, 30 * u, x.x + x.width / 2, x.y + 22 * u, Color(1, 1, 1, 0.8f), true, true);
  }
}

// Asks without touching the press flags, so it can be called at any time between pointer events.
bool AdOverlay::Covers(Vector2 pos) const {
  DesktopAdNetwork::ScreenState s = DesktopAdNetwork::instance().screen();
  if (s.fullScreen != DesktopAdNetwork::FullScreen::None) return true;
  return active() && s.bannerVisible &&
         LayoutFor(Screen::width(), Screen::height(), s.bannerPosition).banner.Contains(pos);
}

// Returns true when the advert takes the event. An action needs both Down and Up on the same
// target, so a press that starts elsewhere and ends on the advert does nothing.
bool AdOverlay::OnOverlayPointer(OverlayPointer phase, Vector2 pos, int /*pointerId*/) {
  DesktopAdNetwork& net = DesktopAdNetwork::instance();
  DesktopAdNetwork::ScreenState s = net.screen();
  Layout l = LayoutFor(Screen::width(), Screen::height(), s.bannerPosition);
  if (s.fullScreen != DesktopAdNetwork::FullScreen::None) {
    // Covers everything; only the close button acts, on a press and release inside it.
    if (phase == OverlayPointer::Down) pressOnClose_ = l.close.Contains(pos);
    if (phase == OverlayPointer::Up) {
      // s.closable is not tested here; the request goes to the network either way.
      if (pressOnClose_ && l.close.Contains(pos)) net.close();
      pressOnClose_ = false;
    }
    return true;
  }
  // With no full-screen advert up, a press begun on an earlier one is forgotten, so it cannot
  // close the next.
  pressOnClose_ = false;
  // Only a release outside ends a banner press; a pointer that slides off and comes back before
  // release still counts.
  if (!active() || !s.bannerVisible || !l.banner.Contains(pos)) {
    if (phase == OverlayPointer::Up) pressOnBanner_ = false;
    return false;
  }
  if (phase == OverlayPointer::Down) pressOnBanner_ = true;
  if (phase == OverlayPointer::Up) {
    if (pressOnBanner_) net.pressBanner();
    pressOnBanner_ = false;
  }
  return true;
}

}  // namespace engine
