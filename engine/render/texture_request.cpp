#include "engine/render/texture_request.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/net/network.h"

// The decoder is compiled into texture.cpp; only its declarations here.
#include <stb/stb_image.h>

namespace engine {

// Written by the transport's thread before the job is handed back, read on the main
// thread after: the hand-back orders the two.
struct TextureRequest::Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, bottom row first
};

namespace {
// The size a PNG or JPEG header claims, read without the decoder (which stops at sides
// far smaller than a header can claim, and then only says it does not know the picture).
bool claimedSize(const std::string& body, std::uint64_t& w, std::uint64_t& h) {
  auto at = [&](size_t i) {
    return static_cast<std::uint64_t>(static_cast<unsigned char>(body[i]));
  };
  static const char kPng[] = "\x89PNG\r\n\x1a\n";
  if (body.size() >= 24 && body.compare(0, 8, kPng, 8) == 0 && body.compare(12, 4, "IHDR") == 0) {
    w = at(16) << 24 | at(17) << 16 | at(18) << 8 | at(19);
    h = at(20) << 24 | at(21) << 16 | at(22) << 8 | at(23);
    return true;
  }
  if (body.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return false;
  // JPEG: segment by segment up to the frame header, which holds the size.
  for (size_t i = 2; i + 3 < body.size();) {
    if (at(i) != 0xFF) return false;
    const std::uint64_t marker = at(i + 1);
    if (marker == 0xFF) {
      ++i;  // fill byte
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      i += 2;  // no length of its own
      continue;
    }
    const size_t length = static_cast<size_t>(at(i + 2) << 8 | at(i + 3));
    const bool frame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > body.size()) return false;
      h = at(i + 5) << 8 | at(i + 6);
      w = at(i + 7) << 8 | at(i + 8);
      return true;
    }
    if (length < 2) return false;
    i += 2 + length;
  }
  return false;
}

// Refuses a giant claimed size before decoding a single pixel.
std::string decode(std::string& body, int maxSide, std::vector<uint8_t>& pixels, int& width,
                   int& height) {
  const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
  int len = static_cast<int>(body.size());
  int w = 0, h = 0, n = 0;
  std::uint64_t claimedW = 0, claimedH = 0;
  if (!body.empty() && stbi_info_from_memory(bytes, len, &w, &h, &n)) {
    claimedW = static_cast<std::uint64_t>(w);
    claimedH = static_cast<std::uint64_t>(h);
  } else if (!claimedSize(body, claimedW, claimedH)) {
    return "not a PNG or JPEG picture";
  }
  // Sides the decoder refuses to look at are still far over ours, and said so.
  const auto side = static_cast<std::uint64_t>(maxSide);
  if (claimedW > side || claimedH > side)
    return "picture of " + std::to_string(claimedW) + "x" + std::to_string(claimedH) +
           " pixels, more than " + std::to_string(maxSide) + " a side";
  if (w == 0 || h == 0) return "not a PNG or JPEG picture";
  stbi_uc* px = stbi_load_from_memory(bytes, len, &w, &h, &n, 4);
  if (!px) return "picture does not decode";
  const size_t row = static_cast<size_t>(w) * 4;
  pixels.resize(row * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(h - 1 - y) * row, px + y * row, row);
  stbi_image_free(px);
  width = w;
  height = h;
  body.clear();
  body.shrink_to_fit();
  return {};
}
}  // namespace

std::shared_ptr<TextureRequest> TextureRequest::Get(const std::string& url) {
  auto req = std::shared_ptr<TextureRequest>(new TextureRequest);
  auto decoded = std::make_shared<Decoded>();
  req->decoded_ = decoded;
  const int maxSide = Network::limits.maxPictureSide;
  req->web_ =
      WebRequest::Get(url, WebRequest::Kind::Picture, [decoded, maxSide](std::string& body) {
        return decode(body, maxSide, decoded->pixels, decoded->width, decoded->height);
      });
  return req;
}

const std::shared_ptr<Texture>& TextureRequest::texture() const {
  if (!texture_ && web_->ok() && decoded_) {
    auto t = std::make_shared<Texture>(decoded_->width, decoded_->height);
    t->mutableData() = std::move(decoded_->pixels);
    t->Apply();
    t->name = web_->url();
    texture_ = std::move(t);
    decoded_.reset();
  }
  return texture_;
}

}  // namespace engine
