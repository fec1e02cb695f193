#pragma once
#include "engine/core/object.h"
#include "engine/math/vector2.h"

namespace engine {

class GameObject;

// Pointer ids: -1 left mouse button, -2 right, -3 middle; touches count from 0.
constexpr int kMouseLeftPointer = -1;

// What a UI handler learns about a pointer event. Positions are screen pixels from
// the bottom-left corner.
struct PointerEventData {
  int pointerId = kMouseLeftPointer;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Ref<GameObject> pointerPress;  // the object that took the press
  Ref<GameObject> pointerEnter;  // the object under the pointer
  bool dragging = false;
};

// Interfaces a component implements to hear pointer events. The event goes to the
// top-most raycast target under the pointer and bubbles up to the nearest ancestor
// (or itself) with a component that handles it; every handling component on that
// object hears it.
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
// Press and release over the same handler.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Moves of a pressed pointer, to the object that took the press.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};

}  // namespace engine
