/*
 * Lays out an icon and a text as one centred group, at start and then in LateUpdate only when the
 * text's rounded-up width has changed.
 */
#include "src/ui/icon_beside_text.h"

#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace rr {

void IconBesideText::Start() {
  place();
}

void IconBesideText::LateUpdate() {
  place();
}

void IconBesideText::place() {
  if (!text || !icon) return;
  float w = std::ceil(text->preferredWidth());
  if (w == placedFor_) return;
  placedFor_ = w;
  float iconW = icon->sizeDelta.x;
  float group = iconW + gap + w;
  icon->anchorMin = icon->anchorMax = icon->pivot = {0.5f, 0.5f};
  // With an icon of 40, the gap of 14 and a text of 100, the group is 154: the icon's centre lands
  // at -57 and the text's at 27.
  icon->setAnchoredPosition({-group * 0.5f + iconW * 0.5f, icon->anchoredPosition().y});
  engine::RectTransform* rt = text->rectTransform();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {w + 2.0f, rt->sizeDelta.y};
  rt->setAnchoredPosition({group * 0.5f - w * 0.5f, rt->anchoredPosition().y});
}

}  // namespace rr
