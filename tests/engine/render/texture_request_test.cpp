/*
 * Fetches pictures over HTTP and from disk and checks that they end either as a decoded texture or
 * as an error that explains itself. Images are encoded in memory, then served by a local test
 * server or written to a temporary folder. A component's sequence awaits the request while the
 * fixture runs frames until the component says it has finished. Success and failure both come back
 * through that path, so the tests look at the request's result afterwards.
 */
#include "engine/render/texture_request.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/net/network.h"
#include "tests/support/http_test_server.h"

using engine::Network;
using engine::TextureRequest;
using Result = engine::WebRequest::Result;
using Clock = std::chrono::steady_clock;

namespace {

std::string png(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
  // Top row red, the rest blue: the texture must come out bottom row first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Four bytes per pixel, rows from the top: in a picture 3 wide, x = 1, y = 1 starts at (1 *
      // 3 + 1) * 4 = 16.
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = y == 0 ? 255 : 0;
      p[2] = y == 0 ? 0 : 255;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        // The encoder may hand over its output in several pieces, so each is appended; the length
        // is passed because the bytes can include zeros.
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
      },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::string jpeg(int w, int h) {
  // Plain grey, since the JPEG is used only for its dimensions.
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3, 128);
  std::string out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
      },
      &out, w, h, 3, px.data(), 90);
  return out;
}

// Awaits one picture from a sequence, as game code does.
class PictureFetcher : public engine::Component {
 public:
  // Must be set before Start() runs, as fetch() reads it when it builds the request.
  std::string url;
  // Means the wait is over, not that it went well. It is set after seen, so once it is true the
  // request can be read.
  bool finished = false;
  std::shared_ptr<TextureRequest> seen;
  void Start() override { StartSequence(fetch()); }
  engine::Sequence fetch() {
    auto req = TextureRequest::Get(url);
    co_await req;
    seen = req;
    finished = true;
  }
};

class TextureRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    // The limits are shared by the whole process, so they are put back both before and after each
    // test.
    Network::limits = {};
    // The process id keeps test runs going on at the same time out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() / ("rr_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    engine::World::Reset();
    Network::limits = {};
    std::filesystem::remove_all(dir_);
    engine::Log::setEcho(true);
  }
  // Waits at most five seconds of real time. On a timeout the fetcher comes back with seen still
  // null, so callers assert finished before using it.
  PictureFetcher* fetched(const std::string& url) {
    auto* f = engine::GameObject::Create("fetcher")->AddComponent<PictureFetcher>();
    f->url = url;
    auto end = Clock::now() + std::chrono::seconds(5);
    while (!f->finished && Clock::now() < end) {
      engine::MainLoop::Frame(1.0f / 60.0f);
      // Frames advance game time without waiting, so this short sleep gives the transfer real time
      // to progress.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return f;
  }
  HttpTestServer server_;
  std::filesystem::path dir_;
};

TEST_F(TextureRequestTest, PicturesFromTheWebAndFromFilesArriveDecoded) {
  server_.route("/pic.png", 200, png(3, 2), "image/png");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is requested.
  std::ofstream(dir_ / "pic.png", std::ios::binary) << png(3, 2);
  struct Case {
    std::string url;
    // A file has no HTTP response, so its status is expected to be 0.
    long status;
  } cases[] = {{server_.url("/pic.png"), 200}, {"file://" + (dir_ / "pic.png").string(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    PictureFetcher* f = fetched(c.url);
    ASSERT_TRUE(f->finished);
    ASSERT_TRUE(f->seen->ok()) << f->seen->error();
    EXPECT_EQ(f->seen->responseCode(), c.status);
    EXPECT_TRUE(f->seen->error().empty());
    auto t = f->seen->texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    // Pixel rows count from the bottom, so in a picture 2 high the top row is y = 1.
    EXPECT_GT(t->GetPixel(0, 1).r, 0.9f);  // the file's top row is on top
    EXPECT_GT(t->GetPixel(0, 0).b, 0.9f);
  }
}

TEST_F(TextureRequestTest, WhatIsNoPictureOrTooWideEndsInAnError) {
  server_.route("/html", 200, "<html><body>Login</body></html>", "text/html");
  // One pixel over the limit of 2048, to pin the boundary; the 9000 pixel pictures exceed it by
  // far, once in width and once in height.
  server_.route("/wide.png", 200, png(2049, 1), "image/png");
  server_.route("/giant.png", 200, png(9000, 1), "image/png");
  server_.route("/giant.jpg", 200, jpeg(1, 9000), "image/jpeg");
  struct Case {
    std::string url;
    Result result;
    std::string says;
  } cases[] = {
      {server_.url("/html"), Result::DataProcessingError, "not a PNG"},
      {server_.url("/wide.png"), Result::DataProcessingError, "2049x1"},
      {server_.url("/giant.png"), Result::DataProcessingError, "9000x1 pixels, more than 2048"},
      {server_.url("/giant.jpg"), Result::DataProcessingError, "1x9000 pixels, more than"},
      {"javascript:alert(1)", Result::ConnectionError, "only http"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    PictureFetcher* f = fetched(c.url);
    ASSERT_TRUE(f->finished);
    EXPECT_EQ(f->seen->result(), c.result) << f->seen->error();
    // Only a fragment is matched, leaving the rest of the wording free to change.
    EXPECT_NE(f->seen->error().find(c.says), std::string::npos) << f->seen->error();
    EXPECT_NE(f->seen->error().find(c.url), std::string::npos) << "the error names the address";
    EXPECT_EQ(f->seen->texture(), nullptr);
  }
}

}  // namespace
