/*
 * Runs requests through the real frame loop against a local test server and checks the outcome
 * game code would see. The fixture's fetch() puts a Fetcher on a new game object; its sequence
 * starts in a later frame, awaits the request and then publishes it, while runUntil steps frames
 * until the test's condition holds. The offline flag, the limits and the client's transport are
 * global, so whoever changes them must put them back. A test has to check that a fetcher finished
 * before it reads the request, because the pointer is null until then.
 */
#include "engine/net/web_request.h"

#include <gtest/gtest.h>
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

// Awaits one request from a sequence, as game code does.
class Fetcher : public engine::Component {
 public:
  // Must be set before the first frame, because Start builds the request from it.
  std::string url;
  bool finished = false;
  // Filled just before finished turns true; it keeps the request readable after the sequence has
  // ended.
  std::shared_ptr<WebRequest> seen;
  void Start() override { StartSequence(fetch()); }
  // While it waits, the request is held by this coroutine's local, not by the component's field,
  // so a test can't reach it yet.
  engine::Sequence fetch() {
    auto req = WebRequest::Get(url);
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
    // Back to the defaults first, then short timeouts, so that a server that never answers fails
    // after 1.5 s, well inside the 5 s that runUntil waits by default.
    Network::limits = {};
    Network::limits.connectTimeout = 1.0f;
    Network::limits.totalTimeout = 1.5f;
  }
  void TearDown() override {
    // The world is emptied while server_ still runs, since the fixture's members are destroyed
    // only after TearDown.
    engine::World::Reset();
    Network::offline = false;
    Network::limits = {};
    engine::Log::setEcho(true);
  }
  // Runs frames until `done` or the wall-clock deadline; returns the frames run. A frame
  // loop that stalls on the network shows as very few frames.
  template <class F>
  static int runUntil(F done, double seconds = 5.0) {
    // The deadline is in real time because the network is, though each frame is told that 1/60 s
    // has passed. Reaching the deadline is not reported, so callers check their condition again
    // afterwards.
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (!done() && Clock::now() < end) {
      engine::MainLoop::Frame(1.0f / 60.0f);
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return frames;
  }
  Fetcher* fetch(const std::string& url) {
    auto* go = engine::GameObject::Create("fetcher");
    auto* f = go->AddComponent<Fetcher>();
    f->url = url;
    return f;
  }
  HttpTestServer server_;
};

TEST_F(NetTest, DocumentsArriveThroughASequence) {
  server_.route("/doc.xml", 200, "<GameData/>");
  server_.redirect("/moved", "/doc.xml");
  // The process id keeps test runs side by side from sharing a directory.
  auto dir = std::filesystem::temp_directory_path() / ("rr_net_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "local.xml") << "<games/>";
  // The space in the name is asked for as %20 below, so the path must be decoded before the file
  // is opened.
  std::ofstream(dir / "local doc.xml") << "<spaced/>";

  struct Case {
    std::string url;
    std::string text;
    long status;
  } cases[] = {
      {server_.url("/doc.xml"), "<GameData/>", 200},
      {server_.url("/moved"), "<GameData/>", 200},
      {"file://" + (dir / "local.xml").string(), "<games/>", 0},
      {"file://localhost" + dir.string() + "/local%20doc.xml", "<spaced/>", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    Fetcher* f = fetch(c.url);
    runUntil([&] { return f->finished; });
    ASSERT_TRUE(f->finished);
    ASSERT_TRUE(f->seen->ok()) << f->seen->error();
    // A redirect reports the status of its final answer, 200, and a file has no HTTP status, so it
    // reports 0.
    EXPECT_EQ(f->seen->responseCode(), c.status);
    EXPECT_TRUE(f->seen->error().empty());
    EXPECT_EQ(f->seen->text(), c.text);
  }
  std::filesystem::remove_all(dir);
}

// Every way a server or an address can go wrong ends in an error within the timeout,
// while the frame loop keeps running.
TEST_F(NetTest, HostileServersEndInAnErrorWhileFramesGoOn) {
  server_.route("/missing", 404, "gone");
  // The body would be a good document, yet the status alone must make the request fail and leave
  // the text empty.
  server_.route("/broken", 500, "<GameData/>");
  server_.behave("/silent", Mode::Silent);
  server_.behave("/drip", Mode::Drip, std::string(100, 'a'));
  server_.behave("/huge", Mode::Huge);
  // One byte over the limit of 1 << 20 = 1048576, the smallest body that is too large.
  server_.route("/announced", 200, std::string((1 << 20) + 1, 'a'));
  server_.behave("/truncated", Mode::Truncated, "<GameData><Addelay Addelay=\"4");
  server_.redirect("/loop", "/loop");
  // A web address may not lead on to a file address: this must fail instead of delivering the
  // local file.
  server_.redirect("/tofile", "file:///etc/passwd");
  std::string refused;  // a port nobody listens on any more
  {
    // The server takes a port and gives it up at the end of the block; the address outlives it as
    // a plain string.
    HttpTestServer gone;
    refused = gone.url("/x");
  }
  auto dir = std::filesystem::temp_directory_path() / ("rr_net_bad_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "huge.xml") << std::string((1 << 20) + 1, 'a');
  // Opening a FIFO to read normally blocks until someone writes to it, so it has to be recognised
  // and refused, not waited on.
  ASSERT_EQ(mkfifo((dir / "fifo.xml").c_str(), 0644), 0);

  struct Case {
    std::string url;
    Result result;
    std::string says;
  } cases[] = {
      {server_.url("/missing"), Result::ProtocolError, "404"},
      {server_.url("/broken"), Result::ProtocolError, "500"},
      {server_.url("/silent"), Result::ConnectionError, "timed out"},
      {server_.url("/drip"), Result::ConnectionError, "timed out"},
      {server_.url("/huge"), Result::DataProcessingError, "larger than 1048576"},
      {server_.url("/announced"), Result::DataProcessingError, "larger than"},
      {server_.url("/truncated"), Result::ConnectionError, ""},
      {server_.url("/loop"), Result::ConnectionError, "redirect"},
      {server_.url("/tofile"), Result::ConnectionError, ""},
      {refused, Result::ConnectionError, ""},
      {"ftp://127.0.0.1/x", Result::ConnectionError, "only http"},
      {"file://" + (dir / "absent.xml").string(), Result::ConnectionError, "cannot read"},
      {"file://" + dir.string(), Result::ConnectionError, "cannot read"},
      {"file://" + (dir / "fifo.xml").string(), Result::ConnectionError, "a FIFO"},
      {"file://elsewhere" + (dir / "huge.xml").string(), Result::ConnectionError, ""},
      {"file://" + (dir / "huge.xml").string(), Result::DataProcessingError, "larger than 1048576"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto start = Clock::now();
    Fetcher* f = fetch(c.url);
    int frames = runUntil([&] { return f->finished; });
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    ASSERT_TRUE(f->finished) << "still waiting after " << took << " s";
    EXPECT_EQ(f->seen->result(), c.result)
        << WebRequest::resultName(f->seen->result()) << ": " << f->seen->error();
    // An empty text is found in any string, so the rows with "" check only the kind of failure and
    // the address.
    EXPECT_NE(f->seen->error().find(c.says), std::string::npos) << f->seen->error();
    EXPECT_NE(f->seen->error().find(c.url), std::string::npos) << "the error names the address";
    // Holds for the truncated answer too: a part of a document is not handed out.
    EXPECT_TRUE(f->seen->text().empty());
    // Only slow cases are judged, as a quick failure rightly takes few frames. With 2 ms of sleep
    // per frame a free loop gets through far more than 20 in half a second.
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
  // Longer than the 5 s wait below, so the silent request can't time out and free the way for the
  // quick one.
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
  // Far longer than the 3 s wait below, so a count of zero can only come from the cancelling.
  Network::limits.totalTimeout = 30.0f;
  Fetcher* f = fetch(server_.url("/silent"));
  // Waits until the server has seen the request, so that the fetcher is destroyed with its
  // transfer under way.
  runUntil([&] { return server_.hits("/silent") > 0; });
  ASSERT_EQ(engine::WebClient::get().pending(), 1);
  engine::Destroy(f->gameObject());
  int frames = runUntil([] { return engine::WebClient::get().pending() == 0; }, 3.0);
  EXPECT_EQ(engine::WebClient::get().pending(), 0);
  // A thousand frames sleep for at least 2 s, so this also asks for a prompt cancel.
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
  // Offline counts a file as unreachable as well, although the request for it below succeeds.
  EXPECT_FALSE(Network::IsReachable("file://" + file.string()));

  Fetcher* web = fetch(server_.url("/doc.xml"));
  Fetcher* local = fetch("file://" + file.string());
  int frames = runUntil([&] { return web->finished && local->finished; });
  EXPECT_LE(frames, 5);
  EXPECT_EQ(web->seen->result(), Result::ConnectionError);
  EXPECT_NE(web->seen->error().find("offline"), std::string::npos);
  // The server was up all the time, so no hit means the request was refused before it was sent.
  EXPECT_EQ(server_.hits("/doc.xml"), 0);
  EXPECT_EQ(local->seen->text(), "<y/>");

  Network::offline = false;
  EXPECT_TRUE(Network::IsReachable("file://" + file.string()));
  std::filesystem::remove(file);
}

// A platform without a way to the network: requests end at once as connection errors
// instead of waiting for a transport that never answers.
TEST_F(NetTest, WithoutATransportEveryRequestFailsAtOnce) {
  auto file =
      std::filesystem::temp_directory_path() / ("rr_net_none_" + std::to_string(::getpid()));
  std::ofstream(file) << "<y/>";
  engine::WebTransport* saved = engine::WebClient::get().transport();
  engine::WebClient::get().use(nullptr);
  Fetcher* web = fetch(server_.url("/doc.xml"));
  // Unlike in offline mode, the file can't be read either when there is no transport.
  Fetcher* local = fetch("file://" + file.string());
  int frames = runUntil([&] { return web->finished && local->finished; });
  // Has to be read before the transport is put back, or it would describe the restored one.
  auto reachable = Network::internetReachability();
  // Restored ahead of the checks, because a failing ASSERT leaves the test at once and later tests
  // would be left without a transport.
  engine::WebClient::get().use(saved);
  std::filesystem::remove(file);
  EXPECT_LE(frames, 5);
  for (Fetcher* f : {web, local}) {
    ASSERT_TRUE(f->finished);
    EXPECT_EQ(f->seen->result(), Result::ConnectionError);
    EXPECT_NE(f->seen->error().find(f->url), std::string::npos) << f->seen->error();
  }
  EXPECT_EQ(reachable, engine::NetworkReachability::NotReachable);
  EXPECT_EQ(engine::WebClient::get().pending(), 0);
}

// The scheme comes back in lower case and needs no slashes after its colon. It has to start with a
// letter, so "1http" gives an empty one, and only http and https count as web.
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
