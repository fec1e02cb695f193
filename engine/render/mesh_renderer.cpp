#include "engine/render/mesh_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"
#include "engine/render/transform_matrix.h"
#include "engine/render/window.h"

namespace engine {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Component(o),
      mesh(o.mesh),
      sharedMaterial(o.sharedMaterial),
      spinDegreesPerSecond(o.spinDegreesPerSecond) {}

MeshRenderer::~MeshRenderer() {
  RenderRegistry::remove(&RenderRegistry::renderers, this);
}

Material* MeshRenderer::material() {
  if (!sharedMaterial || owned_.lock() != sharedMaterial) {
    sharedMaterial =
        sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    owned_ = sharedMaterial;
  }
  return sharedMaterial.get();
}

Bounds MeshRenderer::bounds() const {
  Bounds out;
  if (!mesh) {
    out.center = transform()->position();
    return out;
  }
  Matrix4x4 m = LocalToWorldMatrix(transform());
  Bounds b = mesh->bounds();
  Vector3 c = m.MultiplyPoint3x4(b.center);
  // Extents of a box under a linear map: sum of absolute column contributions.
  Vector3 e;
  for (int row = 0; row < 3; ++row)
    e[row] = std::fabs(m(row, 0)) * b.extents.x + std::fabs(m(row, 1)) * b.extents.y +
             std::fabs(m(row, 2)) * b.extents.z;
  out.center = c;
  out.extents = e;
  return out;
}

void MeshRenderer::OnEnable() {
  RenderRegistry::add(&RenderRegistry::renderers, this);
  EnsureRendererRegistered();
  // A window draws it soon: made now, while the scene is built, instead of all at once in
  // its first frame. Headless it waits for a reader, if any comes.
  if (mesh && Window::isOpen()) (void)mesh->bounds();
}
void MeshRenderer::OnDisable() {
  RenderRegistry::remove(&RenderRegistry::renderers, this);
}

}  // namespace engine
