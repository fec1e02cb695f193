#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

#define STB_IMAGE_IMPLEMENTATION
// A downloaded picture claiming a giant size must not take all memory; larger than
// any GPU texture we would draw anyway.
#define STBI_MAX_DIMENSIONS 8192
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {

namespace {
// Rounds half away from zero as lround does (checked for every float): v * 255 plus a
// half is exact in double, so truncating it is that rounding, without a library call.
uint8_t toByte(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v > 1.0f) v = 1.0f;
  // For example, 0.5 becomes 127.5, then 128 after the half is added and the fraction cut off.
  return static_cast<uint8_t>(static_cast<int>(static_cast<double>(v * 255.0f) + 0.5));
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format)
    : Texture(width, height, format, Unpainted{}) {
  clearPixels();
}

Texture::Texture(int width, int height, TextureFormat format, Unpainted)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {}

void Texture::clearPixels() const {
  pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0);
}

std::shared_ptr<Texture> Texture::Deferred(int width, int height,
                                           std::function<void(Texture&)> paint,
                                           TextureFormat format) {
  auto t = std::make_shared<Texture>(width, height, format, Unpainted{});
  t->paint_ = std::move(paint);
  return t;
}

Texture::~Texture() {
  ReleaseGpuTexture(gpu_);
}

void Texture::paintNow() const {
  // Taken first: the painting reads and writes pixels through this texture.
  auto paint = std::move(paint_);
  paint_ = nullptr;
  // The pixels, too, are only made now: a picture nothing draws touches no memory.
  clearPixels();
  paint(const_cast<Texture&>(*this));
}

Color Texture::GetPixel(int x, int y) const {
  painted();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  // An alpha-only picture reads as white, with the stored byte as its alpha.
  if (format_ == TextureFormat::Alpha8) return {1, 1, 1, pixels_[i] / 255.0f};
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f,
          pixels_[i + 3] / 255.0f};
}

// Leaves version_ alone, so a loop over many pixels needs a single Apply() at its end.
void Texture::SetPixel(int x, int y, Color c) {
  painted();
  // Unlike reads, writes outside the picture are dropped, so a shape crossing the edge does not
  // smear along the border.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
  if (format_ == TextureFormat::Alpha8) {
    pixels_[i] = toByte(c.a);
    return;
  }
  pixels_[i] = toByte(c.r);
  pixels_[i + 1] = toByte(c.g);
  pixels_[i + 2] = toByte(c.b);
  pixels_[i + 3] = toByte(c.a);
}

bool Texture::LoadImage(const uint8_t* data, size_t size) {
  // stb_image takes the length as an int, so larger buffers are refused before the cast below.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels yields RGBA whatever the file holds; n receives the file's own count and
  // is not used.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  // No member has been touched yet, which is what keeps the old picture intact on failure.
  if (!px) return false;
  width_ = w;
  height_ = h;
  format_ = TextureFormat::RGBA32;
  pixels_.resize(static_cast<size_t>(w) * h * 4);
  // Files store the top row first; we keep the bottom row first like the GPU does.
  const size_t row = static_cast<size_t>(w) * 4;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels_.data() + static_cast<size_t>(h - 1 - y) * row, px + y * row, row);
  stbi_image_free(px);
  paint_ = nullptr;  // the picture replaces what was to be painted
  // The new version makes the cached opacity and regions stale.
  Apply();
  return true;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size,
                                         const std::string& what) {
  auto t = std::make_shared<Texture>(1, 1);
  if (!t->LoadImage(data, size)) {
    // Without data stb_image was never called, so its failure reason would belong to some earlier
    // picture.
    const char* why = data && size ? stbi_failure_reason() : "no data";
    Log::Warning("Picture ", what, " does not decode (", why ? why : "unknown", "); no texture");
    return nullptr;
  }
  t->name = what;
  return t;
}

std::shared_ptr<Texture> Texture::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Picture ", path.string(), " cannot be read; no texture");
    return nullptr;
  }
  // The extra parentheses stop this from being parsed as a function declaration. An empty file
  // gives no bytes and is reported by Decode as "no data".
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size(), path.string());
}

const UniformRegions* Texture::uniformRegions() const {
  // Checked before painted(), so asking about a large deferred picture does not paint it.
  if (static_cast<int64_t>(width_) * height_ > UniformRegions::kMaxTexels) return nullptr;
  painted();
  if (!regions_ || regionsVersion_ != version_) {
    // Rebuilding frees the previous object, so a pointer returned earlier must not be kept across
    // a pixel change.
    regions_ = std::make_unique<UniformRegions>(*this);
    regionsVersion_ = version_;
  }
  return regions_.get();
}

bool Texture::isOpaque() const {
  painted();
  // opaqueVersion_ starts at 0 and version_ at 1, so the first call scans the pixels.
  if (opaqueVersion_ != version_) {
    const size_t step = static_cast<size_t>(bytesPerPixel());
    opaque_ = true;
    // Starts at the first alpha byte: 3, 7, 11 and so on for RGBA, 0, 1, 2 for Alpha8. The scan
    // ends at the first texel that is not fully opaque.
    for (size_t i = step - 1; i < pixels_.size() && opaque_; i += step) opaque_ = pixels_[i] == 255;
    opaqueVersion_ = version_;
  }
  return opaque_;
}

const std::shared_ptr<Texture>& Texture::White() {
  static const std::shared_ptr<Texture> t = [] {
    auto w = std::make_shared<Texture>(2, 2);
    std::fill(w->mutableData().begin(), w->mutableData().end(), 255);
    w->name = "white";
    return w;
  }();
  return t;
}

const std::shared_ptr<Texture>& Texture::SoftDisc() {
  static const std::shared_ptr<Texture> t = [] {
    const int n = 64;
    auto d = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres to -1..1, so x = 0 gives -0.984375 and x = 63 gives 0.984375.
        float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp(1.0f - r, 0.0f, 1.0f);
        // Smoothstep flattens the falloff at both the centre and the rim; the corners, where r
        // exceeds 1, stay transparent.
        d->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
      }
    d->name = "soft disc";
    return d;
  }();
  return t;
}

}  // namespace engine
