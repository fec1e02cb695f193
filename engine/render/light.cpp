/*
 * Keeps a light in the registry's list from enabling until it is disabled or destroyed, for the
 * renderer to read.
 */
#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace engine {

void Light::OnEnable() {
  RenderRegistry::add(&RenderRegistry::lights, this);
  EnsureRendererRegistered();
}
void Light::OnDisable() {
  RenderRegistry::remove(&RenderRegistry::lights, this);
}
Light::~Light() {
  RenderRegistry::remove(&RenderRegistry::lights, this);
}

}  // namespace engine
