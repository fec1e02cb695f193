#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// Draws a mesh with a material at its object's pose. Disabling the component hides
// the mesh.
class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> mat)
      : mesh(std::move(m)), sharedMaterial(std::move(mat)) {}
  // A copy shares the material it was using; material() makes it its own again.
  MeshRenderer(const MeshRenderer& o);
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  // Small props need not be drawn as far as the camera sees: beyond this distance
  // (metres, 0 for no limit) the renderer skips them.
  float maxDrawDistance = 0.0f;
  // The far version of something drawn in detail up close is drawn only beyond this
  // (measured as maxDrawDistance is, to the nearest point of its bounds); the near
  // version's maxDrawDistance is the same figure.
  float minDrawDistance = 0.0f;
  // A look that spins (coins): what is drawn turns about the world's up axis through the
  // object's origin at this many degrees per second of game time since the level
  // loaded. Only the drawing turns; the object keeps its pose.
  float spinDegreesPerSecond = 0.0f;
  // This renderer's own material: on first use a copy of the shared one is made and
  // put in its place, so changes affect this renderer only.
  Material* material();

  // World-space box around the mesh at the current pose.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::weak_ptr<Material> owned_;
};

}  // namespace engine
