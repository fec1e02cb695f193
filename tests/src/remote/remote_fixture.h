#pragma once
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/network.h"
#include "engine/net/web_client.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/settings.h"
#include "engine/prefs/player_prefs.h"
#include "src/ads/ad_manager.h"
#include "src/remote/xml_reader.h"
#include "tests/support/http_test_server.h"
#include "tests/support/test_folder.h"

namespace rr::testing {

// The remote reader beside an ad manager, fetching from a local HTTP server, with a
// fresh preferences file per case.
class RemoteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::Application::isHeadless = true;
    engine::Application::assetsPath = std::filesystem::path(RR_SOURCE_DIR) / "assets";
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Network::offline = false;
    engine::Network::limits = {};
    engine::Network::limits.connectTimeout = 1.0f;
    engine::Network::limits.totalTimeout = 1.5f;
    engine::AddressOpener::reset();
    dir_ = FreshTestFolder("rr_remote");
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_));
  }
  void TearDown() override {
    engine::World::Reset();
    engine::SceneManager::clearRegistry();
    engine::Settings::clear();
    engine::Network::offline = false;
    engine::Network::limits = {};
    engine::PlayerPrefs::Close();
    std::filesystem::remove_all(dir_);
    engine::Log::setEcho(true);
  }

  // An ad manager with the stored record's reset and a reader that fetches the two
  // documents from the server's /common.xml and /promo.xml. Frames start on the next call.
  void makeReader(bool landscape = true) {
    engine::GameObject* s = engine::GameObject::Create("Services");
    ads = s->AddComponent<AdManager>();
    ads->b_IslandScape = landscape;
    ads->M_Ad_Configs.Load(Ad_Configs::DefaultFile());
    ads->AllCommonUrl = server.url("/common.xml");
    ads->M_Ad_Configs.MenuAdUrl = server.url("/promo.xml");
    reader = s->AddComponent<XMLReader>();
  }
  // Frames until the reader has dealt with the common document and the picture
  // downloads are over, or a wall-clock limit.
  bool settle(double wallSeconds = 6.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    int quiet = 0;
    while (std::chrono::steady_clock::now() < end) {
      engine::MainLoop::Frame(1.0f / 60.0f);
      ++framesRun;
      bool idle = reader && reader->IsSettled() && engine::WebClient::get().pending() == 0;
      quiet = idle ? quiet + 1 : 0;
      if (quiet > 10) return true;
    }
    return false;
  }
  static void frames(int n) { engine::MainLoop::RunFrames(n); }
  static void seconds(float s) { engine::MainLoop::RunSeconds(s); }

  static std::string png(int w, int h, unsigned char red) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0; i < px.size(); i += 4) px[i] = red;
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
          static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
  }

  HttpTestServer server;
  AdManager* ads = nullptr;
  XMLReader* reader = nullptr;
  int framesRun = 0;
  std::filesystem::path dir_;
};

}  // namespace rr::testing
