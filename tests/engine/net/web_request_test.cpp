#include "engine/net/web_request.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/net/network.h"
#include "engine/net/web_client.h"
#include "tests/support/http_test_server.h"

using engine::Network;
using engine::WebRequest;
using Result = engine::WebRequest::Result;
using Mode = HttpTestServer::Mode;
using Clock = std::chrono::steady_clock;

namespace {

std::string png(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
  // Top row red, the rest blue: the texture must come out bottom row first.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = y == 0 ? 255 : 0;
      p[2] = y == 0 ? 0 : 255;
      p[3] = 255;
    }
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
      },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::string jpeg(int w, int h) {
  std::vector<unsigned char> px(static_cast<size_t>(w) * h * 3, 128);
  std::string out;
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size);
      },
      &out, w, h, 3, px.data(), 90);
  return out;
}

// Awaits one request from a sequence, as game code does.
class Fetcher : public engine::Component {
 public:
  std::string url;
  bool picture = false;
  bool finished = false;
  std::shared_ptr<WebRequest> seen;
  void Start() override { StartSequence(fetch()); }
  engine::Sequence fetch() {
    auto req = picture ? WebRequest::GetTexture(url) : WebRequest::Get(url);
    co_await req;
    seen = req;
    finished = true;
  }
};

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setEcho(false);
    engine::World::Reset();
    Network::offline = false;
    Network::limits = {};
    Network::limits.connectTimeout = 1.0f;
    Network::limits.totalTimeout = 1.5f;
  }
  void TearDown() override {
    engine::World::Reset();
    Network::offline = false;
    Network::limits = {};
    engine::Log::setEcho(true);
  }
  // Runs frames until `done` or the wall-clock deadline; returns the frames run. A frame
  // loop that stalls on the network shows as very few frames.
  template <class F>
  static int runUntil(F done, double seconds = 5.0) {
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (!done() && Clock::now() < end) {
      engine::MainLoop::Frame(1.0f / 60.0f);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }
  Fetcher* fetch(const std::string& url, bool picture = false) {
    auto* go = engine::GameObject::Create("fetcher");
    auto* f = go->AddComponent<Fetcher>();
    f->url = url;
    f->picture = picture;
    return f;
  }
  HttpTestServer server_;
};

TEST_F(NetTest, DocumentsAndPicturesArriveThroughASequence) {
  server_.route("/doc.xml", 200, "<GameData/>");
  server_.route("/pic.png", 200, png(3, 2), "image/png");
  server_.redirect("/moved", "/doc.xml");
  auto dir = std::filesystem::temp_directory_path() / ("rr_net_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "local.xml") << "<games/>";
  std::ofstream(dir / "local doc.xml") << "<spaced/>";
  std::ofstream(dir / "pic.png", std::ios::binary) << png(3, 2);

  struct Case {
    std::string url;
    bool picture;
    std::string text;
    long status;
  } cases[] = {
      {server_.url("/doc.xml"), false, "<GameData/>", 200},
      {server_.url("/moved"), false, "<GameData/>", 200},
      {"file://" + (dir / "local.xml").string(), false, "<games/>", 0},
      {"file://localhost" + dir.string() + "/local%20doc.xml", false, "<spaced/>", 0},
      {server_.url("/pic.png"), true, "", 200},
      {"file://" + (dir / "pic.png").string(), true, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Fetcher* f = fetch(c.url, c.picture);
    runUntil([&] { return f->finished; });
    ASSERT_TRUE(f->finished);
    ASSERT_TRUE(f->seen->ok()) << f->seen->error();
    EXPECT_EQ(f->seen->responseCode(), c.status);
    EXPECT_TRUE(f->seen->error().empty());
    if (!c.picture) {
      EXPECT_EQ(f->seen->text(), c.text);
      EXPECT_EQ(f->seen->texture(), nullptr);
    } else {
      auto t = f->seen->texture();
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->width(), 3);
      EXPECT_EQ(t->height(), 2);
      EXPECT_GT(t->GetPixel(0, 1).r, 0.9f);  // the file's top row is on top
      EXPECT_GT(t->GetPixel(0, 0).b, 0.9f);
    }
  }
  std::filesystem::remove_all(dir);
}

// Every way a server or an address can go wrong ends in an error within the timeout,
// while the frame loop keeps running.
TEST_F(NetTest, HostileServersEndInAnErrorWhileFramesGoOn) {
  server_.route("/missing", 404, "gone");
  server_.route("/broken", 500, "<GameData/>");
  server_.behave("/silent", Mode::Silent);
  server_.behave("/drip", Mode::Drip, std::string(100, 'a'));
  server_.behave("/huge", Mode::Huge);
  server_.route("/announced", 200, std::string((1 << 20) + 1, 'a'));
  server_.behave("/truncated", Mode::Truncated, "<GameData><Addelay Addelay=\"4");
  server_.route("/html", 200, "<html><body>Login</body></html>", "text/html");
  server_.redirect("/loop", "/loop");
  server_.redirect("/tofile", "file:///etc/passwd");
  server_.route("/wide.png", 200, png(2049, 1), "image/png");
  server_.route("/giant.png", 200, png(9000, 1), "image/png");
  server_.route("/giant.jpg", 200, jpeg(1, 9000), "image/jpeg");
  std::string refused;  // a port nobody listens on any more
  {
    HttpTestServer gone;
    refused = gone.url("/x");
  }
  auto dir = std::filesystem::temp_directory_path() / ("rr_net_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "huge.xml") << std::string((1 << 20) + 1, 'a');
  ASSERT_EQ(mkfifo((dir / "fifo.xml").c_str(), 0644), 0);

  struct Case {
    std::string url;
    bool picture;
    Result result;
    std::string says;
  } cases[] = {
      {server_.url("/missing"), false, Result::ProtocolError, "404"},
      {server_.url("/broken"), false, Result::ProtocolError, "500"},
      {server_.url("/silent"), false, Result::ConnectionError, "timed out"},
      {server_.url("/drip"), false, Result::ConnectionError, "timed out"},
      {server_.url("/huge"), false, Result::DataProcessingError, "larger than 1048576"},
      {server_.url("/announced"), false, Result::DataProcessingError, "larger than"},
      {server_.url("/truncated"), false, Result::ConnectionError, ""},
      {server_.url("/html"), true, Result::DataProcessingError, "not a PNG"},
      {server_.url("/loop"), false, Result::ConnectionError, "redirect"},
      {server_.url("/tofile"), false, Result::ConnectionError, ""},
      {server_.url("/wide.png"), true, Result::DataProcessingError, "2049x1"},
      {server_.url("/giant.png"), true, Result::DataProcessingError,
       "9000x1 pixels, more than 2048"},
      {server_.url("/giant.jpg"), true, Result::DataProcessingError, "1x9000 pixels, more than"},
      {refused, false, Result::ConnectionError, ""},
      {"ftp://127.0.0.1/x", false, Result::ConnectionError, "only http"},
      {"javascript:alert(1)", true, Result::ConnectionError, "only http"},
      {"file://" + (dir / "absent.xml").string(), false, Result::ConnectionError, "cannot read"},
      {"file://" + dir.string(), false, Result::ConnectionError, "cannot read"},
      {"file://" + (dir / "fifo.xml").string(), false, Result::ConnectionError, "a FIFO"},
      {"file://elsewhere" + (dir / "huge.xml").string(), false, Result::ConnectionError, ""},
      {"file://" + (dir / "huge.xml").string(), false, Result::DataProcessingError,
       "larger than 1048576"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto start = Clock::now();
    Fetcher* f = fetch(c.url, c.picture);
    int frames = runUntil([&] { return f->finished; });
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(f->finished) << "still waiting after " << took << " s";
    EXPECT_EQ(f->seen->result(), c.result)
        << WebRequest::resultName(f->seen->result()) << ": " << f->seen->error();
    EXPECT_NE(f->seen->error().find(c.says), std::string::npos) << f->seen->error();
    EXPECT_NE(f->seen->error().find(c.url), std::string::npos) << "the error names the address";
    EXPECT_TRUE(f->seen->text().empty());
    EXPECT_EQ(f->seen->texture(), nullptr);
    if (took > 0.5) {
      EXPECT_GT(frames, 20) << "the frame loop waited for the network";
    }
  }
  EXPECT_EQ(engine::WebClient::get().pending(), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(NetTest, ASilentServerDoesNotHoldUpAnotherRequest) {
  server_.behave("/silent", Mode::Silent);
  server_.route("/doc.xml", 200, "<x/>");
  Network::limits.totalTimeout = 10.0f;
  Fetcher* slow = fetch(server_.url("/silent"));
  Fetcher* quick = fetch(server_.url("/doc.xml"));
  runUntil([&] { return quick->finished; }, 5.0);
  ASSERT_TRUE(quick->finished);
  EXPECT_TRUE(quick->seen->ok());
  EXPECT_FALSE(slow->finished);
}

TEST_F(NetTest, AFetcherDestroyedMidDownloadCancelsItsTransfer) {
  server_.behave("/silent", Mode::Silent);
  Network::limits.totalTimeout = 30.0f;
  Fetcher* f = fetch(server_.url("/silent"));
  runUntil([&] { return server_.hits("/silent") > 0; });
  ASSERT_EQ(engine::WebClient::get().pending(), 1);
  engine::Destroy(f->gameObject());
  int frames = runUntil([] { return engine::WebClient::get().pending() == 0; }, 3.0);
  EXPECT_EQ(engine::WebClient::get().pending(), 0);
  EXPECT_LT(frames, 1000);
  engine::MainLoop::RunFrames(5);  // the aborted job's hand-back finds no request
}

TEST_F(NetTest, OfflineFailsWebAddressesAtOnceButReadsFiles) {
  server_.route("/doc.xml", 200, "<x/>");
  auto file = std::filesystem::temp_directory_path() / ("rr_net_off_" + std::to_string(::getpid()));
  std::ofstream(file) << "<y/>";
  Network::offline = true;
  EXPECT_EQ(Network::internetReachability(), engine::NetworkReachability::NotReachable);
  EXPECT_FALSE(Network::IsReachable(server_.url("/doc.xml")));
  EXPECT_FALSE(Network::IsReachable("file://" + file.string()));

  Fetcher* web = fetch(server_.url("/doc.xml"));
  Fetcher* local = fetch("file://" + file.string());
  int frames = runUntil([&] { return web->finished && local->finished; });
  EXPECT_LE(frames, 5);
  EXPECT_EQ(web->seen->result(), Result::ConnectionError);
  EXPECT_NE(web->seen->error().find("offline"), std::string::npos);
  EXPECT_EQ(server_.hits("/doc.xml"), 0);
  EXPECT_EQ(local->seen->text(), "<y/>");

  Network::offline = false;
  EXPECT_TRUE(Network::IsReachable("file://" + file.string()));
  std::filesystem::remove(file);
}

TEST(NetworkTest, SchemesAreReadCaseBlind) {
  struct Case {
    const char* url;
    const char* scheme;
    bool web;
  } cases[] = {
      {"http://a/b", "http", true},
      {"HTTPS://a", "https", true},
      {"file:///x", "file", false},
      {"market://details?id=x", "market", false},
      {"javascript:x", "javascript", false},
      {"no scheme", "", false},
      {"://x", "", false},
      {"1http://x", "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Network::schemeOf(c.url), c.scheme) << c.url;
    EXPECT_EQ(Network::isWebUrl(c.url), c.web) << c.url;
  }
}

}  // namespace
