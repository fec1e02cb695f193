#include "src/ui/page_anim_handler.h"

#include "engine/core/game_object.h"
#include "src/ui/tween_handler.h"

namespace rr {

namespace {
// Active with the page: switched on itself and every parent up to the page root. Asked
// while the page is waking, before its children count as active in the hierarchy.
bool onWithPage(const engine::GameObject* obj, const engine::GameObject* root) {
  for (const engine::Transform* t = obj->transform(); t; t = t->parent()) {
    if (!t->gameObject()->activeSelf()) return false;
    if (t->gameObject() == root) return true;
  }
  return true;
}
}  // namespace

void PageAnimHandler::Awake() {
  Tween_Objs.clear();
  for (TweenHandler* t : gameObject()->GetComponentsInChildren<TweenHandler>(true))
    if (onWithPage(t->gameObject(), gameObject())) Tween_Objs.emplace_back(t);
}

void PageAnimHandler::Call_TweenIn() {
  // A copy: an element's animation may end up changing the page.
  auto objs = Tween_Objs;
  for (auto& t : objs)
    if (t) t->Call_Anim();
}

void PageAnimHandler::Call_TweenOut() {
  auto objs = Tween_Objs;
  for (auto& t : objs)
    if (t) t->Reverse_Anim();
}

}  // namespace rr
