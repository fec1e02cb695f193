#include "engine/render/light.h"

#include "engine/render/render_registry.h"

namespace engine {

void Light::OnEnable() {
  RenderRegistry::add(RenderRegistry::get().lights, this);
  EnsureRendererRegistered();
}
void Light::OnDisable() {
  RenderRegistry::remove(RenderRegistry::get().lights, this);
}
Light::~Light() {
  RenderRegistry::remove(RenderRegistry::get().lights, this);
}

}  // namespace engine
