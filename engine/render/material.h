#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"

namespace engine {

// How a surface is shaded: lit by the sun, ambient and point lights and fogged, or
// drawn in its own colour (sky props, glows).
enum class ShaderKind { Lit, Unlit };
// Opaque surfaces still blend when their colour's alpha drops below 1, so fading a
// material out works without switching its mode.
enum class BlendMode { Opaque, Transparent, Additive };

// Surface settings shared by every renderer that uses it; MeshRenderer::material()
// gives a renderer its own copy to change alone.
class Material {
 public:
  Material() = default;
  explicit Material(Color c, ShaderKind s = ShaderKind::Lit) : color(c), shader(s) {}
  static std::shared_ptr<Material> Create(Color c, ShaderKind s = ShaderKind::Lit) {
    return std::make_shared<Material>(c, s);
  }

  std::string name;
  Color color = Color::white();
  std::shared_ptr<Texture> mainTexture;  // none: vertex and material colour only
  Vector2 mainTextureOffset;
  Vector2 mainTextureScale{1, 1};
  // Added after lighting and barely fogged: glowing rings, lamps.
  Color emissionColor = Color::black();
  ShaderKind shader = ShaderKind::Lit;
  BlendMode blendMode = BlendMode::Opaque;
  // Draw both faces (thin cards, foliage).
  bool doubleSided = false;
  // Draw only the faces turned away: a slightly larger shell drawn so outlines what it
  // encloses.
  bool cullFront = false;
  // See-through surfaces draw after the opaque ones in increasing queue, far to near
  // within one. One that writes depth hides what a later queue draws behind it: a
  // see-through body, then its outline shell, which then shows only around the body.
  int renderQueue = 0;
  bool depthWrite = false;
  // False: drawn as far as the camera sees and untouched by fog (a far range against the
  // sky, its haze painted in).
  bool fog = true;

  // Named properties as scene data names them ("_MainTex", "_Color", "_EmissionColor");
  // unknown names are ignored.
  void SetTextureOffset(std::string_view property, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view property) const;
  void SetTextureScale(std::string_view property, Vector2 scale);
  void SetColor(std::string_view property, Color c);
  Color GetColor(std::string_view property) const;

  bool isTransparent() const { return blendMode != BlendMode::Opaque || color.a < 0.999f; }
};

}  // namespace engine
