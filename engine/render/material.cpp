/*
 * Maps property names from scene data onto the material's own fields. A setter drops a name it
 * does not know, while a getter answers such a name with a fixed default, so callers cannot tell
 * the two apart.
 */
#include "engine/render/material.h"

namespace engine {

namespace {
// An empty name means the main texture here, just as it means the base colour below.
bool isMainTex(std::string_view p) {
  return p == "_MainTex" || p == "_BaseMap" || p.empty();
}
}  // namespace

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  if (isMainTex(property)) mainTextureOffset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  return isMainTex(property) ? mainTextureOffset : Vector2();
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
  if (isMainTex(property)) mainTextureScale = scale;
}

void Material::SetColor(std::string_view property, Color c) {
  if (property == "_Color" || property == "_BaseColor" || property.empty())
    color = c;
  else if (property == "_EmissionColor")
    emissionColor = c;
}

Color Material::GetColor(std::string_view property) const {
  if (property == "_EmissionColor") return emissionColor;
  if (property == "_Color" || property == "_BaseColor" || property.empty()) return color;
  return Color::clear();
}

}  // namespace engine
