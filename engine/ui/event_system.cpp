/*
 * Carries pointer presses, moves and releases to the UI objects under them. Each event updates the
 * state kept for its pointer id, is offered to the overlays, and only then goes through the
 * raycast, the hover change and the handlers. A press records its targets, and later moves and the
 * release work from that record. Handlers run in the middle of this, so state is mostly updated
 * before they are called.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// What one pointer remembers between events. The object that got the press, the click target and
// the drag target are looked up separately, so they can be three different objects.
struct PointerState {
  PointerEventData data;
  bool pressed = false;
  Ref<GameObject> clickTarget;
  Ref<GameObject> dragTarget;
  Ref<GameObject> hovered;
  bool overUi = false;
};

// Map entries keep their address when others are added, so a reference to one pointer's state
// stays good if a handler feeds in an event for a new id.
std::map<int, PointerState>& pointers() {
  static std::map<int, PointerState> p;
  return p;
}

// The nearest object from `start` upwards with an enabled component handling I.
template <class I>
GameObject* handlerObject(GameObject* start) {
  // A hit on a button's label climbs to the button; disabled handlers are passed over and the
  // search goes on to the parent.
  for (Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components())
      if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return t->gameObject();
  }
  return nullptr;
}

// Calls every handler of I on the object; handlers may destroy or deactivate things.
template <class I, class F>
void execute(GameObject* obj, F&& call) {
  if (!obj) return;
  // The handlers are collected before the first call, so changes to the object's component list
  // cannot upset the loop. Each is checked again just before its turn, and one that an earlier
  // handler switched off is skipped.
  std::vector<Ref<Component>> targets;
  for (const auto& c : obj->components())
    if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& c : targets)
    if (c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c.get()));
}

GameObject* topAt(Vector2 pos, PointerState& st) {
  auto hits = EventSystem::RaycastAll(pos);
  st.overUi = !hits.empty();
  return hits.empty() ? nullptr : hits.front().gameObject;
}

void updateHover(PointerState& st, GameObject* top) {
  GameObject* enter = handlerObject<IPointerEnterHandler>(top);
  // An object that handles only exit is tracked too, but just when nothing from the hit upwards
  // handles enter.
  GameObject* now = enter ? enter : handlerObject<IPointerExitHandler>(top);
  if (now == st.hovered.get()) return;
  GameObject* old = st.hovered.get();
  // Stored before the events go out, so an event raised inside a handler compares against the new
  // hover.
  st.hovered = Ref<GameObject>(now);
  st.data.pointerEnter = Ref<GameObject>(now);
  execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(st.data); });
  execute<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(st.data); });
}

std::vector<PointerOverlay*>& overlays() {
  static std::vector<PointerOverlay*> o;
  return o;
}

// Offers the event to the overlays; when one takes it the pointer is over something
// that is not the UI, and a press it began on the UI ends without a click.
bool overlayTakes(OverlayPointer phase, Vector2 pos, int id, PointerState& st) {
  auto list = overlays();  // an overlay may remove itself
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!(*it)->OnOverlayPointer(phase, pos, id)) continue;
    st.overUi = true;
    // Sends the exit to whatever the pointer was hovering, since the UI no longer has it.
    updateHover(st, nullptr);
    if (phase == OverlayPointer::Up && st.pressed) {
      st.pressed = false;
      st.data.pointerPress.reset();
      st.clickTarget.reset();
      st.dragTarget.reset();
      st.data.dragging = false;
    }
    return true;
  }
  return false;
}

void moveTo(PointerState& st, Vector2 pos) {
  // Must come before the position is overwritten: going from (100, 50) to (110, 45) gives a delta
  // of (10, -5).
  st.data.delta = pos - st.data.position;
  st.data.position = pos;
}

}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 pos) {
  std::vector<RaycastResult> hits;
  UiSystem::ForEachGraphic([&](const UiSystem::Visit& v) {
    if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
    if (!UiSystem::Contains(v, pos)) return;
    hits.push_back({v.graphic->gameObject(), v.graphic, v.sortingOrder, v.depth});
  });
  // The walk goes bottom to top.
  std::reverse(hits.begin(), hits.end());
  return hits;
}

void EventSystem::PointerDown(Vector2 pos, int id) {
  PointerState& st = pointers()[id];
  st.data.pointerId = id;
  moveTo(st, pos);
  if (overlayTakes(OverlayPointer::Down, pos, id, st)) return;
  GameObject* top = topAt(pos, st);
  updateHover(st, top);
  if (st.pressed) return;  // a second press of the same pointer without a release
  GameObject* down = handlerObject<IPointerDownHandler>(top);
  GameObject* click = handlerObject<IPointerClickHandler>(top);
  st.pressed = true;
  st.data.pressPosition = pos;
  st.data.dragging = false;
  // Falls back to the click target, so pressedObject also reports widgets that handle clicks but
  // not downs.
  st.data.pointerPress = Ref<GameObject>(down ? down : click);
  st.clickTarget = Ref<GameObject>(click);
  st.dragTarget = Ref<GameObject>(handlerObject<IDragHandler>(top));
  execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(st.data); });
}

void EventSystem::PointerUp(Vector2 pos, int id) {
  PointerState& st = pointers()[id];
  st.data.pointerId = id;
  moveTo(st, pos);
  if (overlayTakes(OverlayPointer::Up, pos, id, st)) return;
  GameObject* top = topAt(pos, st);
  if (st.pressed) {
    // Cleared before the handlers run, so a release raised from inside one does not end the same
    // press twice.
    st.pressed = false;
    GameObject* press = st.data.pointerPress.get();
    execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(st.data); });
    // Looked up after the up handlers, so a button they disabled gets no click. Press and release
    // may hit different graphics, such as label and background, as long as both climb to the same
    // object.
    GameObject* clickNow = handlerObject<IPointerClickHandler>(top);
    if (st.clickTarget && clickNow == st.clickTarget.get())
      execute<IPointerClickHandler>(clickNow,
                                    [&](IPointerClickHandler& h) { h.OnPointerClick(st.data); });
    // Dropped only after the click, whose handlers can still read pointerPress.
    st.data.pointerPress.reset();
    st.clickTarget.reset();
    st.dragTarget.reset();
    st.data.dragging = false;
  }
  // A lifted finger is no longer over anything.
  updateHover(st, id >= 0 ? nullptr : top);
}

void EventSystem::PointerMove(Vector2 pos, int id) {
  PointerState& st = pointers()[id];
  st.data.pointerId = id;
  moveTo(st, pos);
  if (overlayTakes(OverlayPointer::Move, pos, id, st)) return;
  updateHover(st, topAt(pos, st));
  // The drag stays with the object found at the press, even once the pointer has left it. There is
  // no distance threshold: the first move after the press already counts.
  if (st.pressed && st.dragTarget) {
    st.data.dragging = true;
    execute<IDragHandler>(st.dragTarget.get(), [&](IDragHandler& h) { h.OnDrag(st.data); });
  }
}

void EventSystem::Click(Vector2 pos, int id) {
  PointerDown(pos, id);
  PointerUp(pos, id);
}

bool EventSystem::IsPointerOverGameObject(int id) {
  // Uses find rather than indexing, so asking about an unknown pointer creates no state for it.
  auto it = pointers().find(id);
  return it != pointers().end() && it->second.overUi;
}

GameObject* EventSystem::pressedObject(int id) {
  auto it = pointers().find(id);
  if (it == pointers().end() || !it->second.pressed) return nullptr;
  return it->second.data.pointerPress.get();
}

bool EventSystem::OverlayCovers(Vector2 pos) {
  for (PointerOverlay* o : overlays())
    if (o->Covers(pos)) return true;
  return false;
}

void EventSystem::AddOverlay(PointerOverlay* overlay) {
  auto& o = overlays();
  // Adding an overlay again keeps its old place in the order. The list holds plain pointers, so an
  // overlay must be removed before it is destroyed.
  if (std::find(o.begin(), o.end(), overlay) == o.end()) o.push_back(overlay);
}

void EventSystem::RemoveOverlay(PointerOverlay* overlay) {
  auto& o = overlays();
  o.erase(std::remove(o.begin(), o.end(), overlay), o.end());
}

void EventSystem::Reset() {
  // Overlays stay registered; only the pointer states go.
  pointers().clear();
}

}  // namespace engine
