#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gpu_handles.h"
#include "engine/render/uniform_regions.h"

namespace engine {

enum class TextureFormat { RGBA32, Alpha8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

// A picture in memory: rows from the bottom up (v = 0 is the bottom row), RGBA 8 bits
// per channel or a single alpha channel. Drawn by the display when one runs;
// headless it is only data. Shared between materials, sprites and images.
class Texture {
  // Deferred's tag: only it makes a texture without pixels.
  struct Unpainted {};

 public:
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
  // Painted by `paint` when its pixels are first read, changed or drawn: art made in code
  // costs nothing where nothing draws it (headless).
  static std::shared_ptr<Texture> Deferred(int width, int height,
                                           std::function<void(Texture&)> paint,
                                           TextureFormat format = TextureFormat::RGBA32);
  // No pixels until they are painted.
  Texture(int width, int height, TextureFormat format, Unpainted);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }

  // Out-of-range coordinates are clamped.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  const std::vector<uint8_t>& rawData() const {
    painted();
    return pixels_;
  }
  // Writable pixels; call Apply() afterwards so the GPU copy is refreshed.
  std::vector<uint8_t>& mutableData() {
    painted();
    return pixels_;
  }
  void Apply() { ++version_; }
  uint64_t version() const {
    painted();
    return version_;
  }

  // Replaces size and pixels with a decoded PNG or JPEG. On failure nothing changes
  // and false is returned.
  bool LoadImage(const uint8_t* data, size_t size);

  // Decoded picture, or null with one log line naming `what` when it does not decode.
  static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size, const std::string& what);
  static std::shared_ptr<Texture> LoadFromFile(const std::filesystem::path& path);

  // Built-in pictures, made once.
  static const std::shared_ptr<Texture>& White();
  // White with a soft round alpha falloff: blob shadows, particles.
  static const std::shared_ptr<Texture>& SoftDisc();

  GpuTextureHandle& gpu() const { return gpu_; }
  // Where the picture is flat, kept until its pixels change; null for large pictures.
  const UniformRegions* uniformRegions() const;
  // Every texel fully opaque; kept until the pixels change.
  bool isOpaque() const;

 private:
  void painted() const {
    if (paint_) paintNow();
  }
  void paintNow() const;
  void clearPixels() const;

  int width_, height_;
  TextureFormat format_;
  mutable std::function<void(Texture&)> paint_;  // until the pixels are first needed
  mutable std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
  mutable GpuTextureHandle gpu_;
  mutable std::unique_ptr<UniformRegions> regions_;
  mutable uint64_t regionsVersion_ = 0;
  mutable bool opaque_ = false;
  mutable uint64_t opaqueVersion_ = 0;
};

}  // namespace engine
