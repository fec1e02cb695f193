#pragma once
#include "engine/core/transform.h"
#include "engine/math/matrix4x4.h"

namespace engine {

// Exact local-to-world matrix of a transform (parent chain of TRS), for drawing and
// UI layout. Zero scales give a singular matrix, never NaN.
inline Matrix4x4 LocalToWorldMatrix(const Transform* t) {
  Matrix4x4 m = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  for (const Transform* p = t->parent(); p; p = p->parent())
    m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
  return m;
}

}  // namespace engine
