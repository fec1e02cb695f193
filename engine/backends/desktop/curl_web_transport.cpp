#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "engine/backends/desktop/curl_library.h"
#include "engine/core/application.h"
#include "engine/core/regular_file.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/net_job.h"
#include "engine/net/web_client.h"

// The decoder is compiled into the render module; only its declarations here.
#include <stb/stb_image.h>

namespace engine {

namespace {

[[maybe_unused]] const bool kRegisteredAtStart = (WebClient::get(), true);

// One transfer on the worker.
struct Transfer {
  std::shared_ptr<NetJob> job;
  CURL* easy = nullptr;
  size_t cap = 0;
  bool tooLarge = false;
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  ~Transfer() { curl().slist_free_all(headers); }
};

size_t onData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->job->cancelled.load()) return 0;
  if (t->job->body.size() + n > t->cap) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->job->body.append(data, n);
  return n;
}

void fail(NetJob& job, WebRequest::Result r, const std::string& why) {
  job.result = r;
  job.error = job.url + ": " + why;
  job.body.clear();
  job.pixels.clear();
}

void concludeBody(NetJob& job);

// The finished transfer's outcome, picture decoded, still on the worker.
void conclude(Transfer& t, CURLcode code) {
  NetJob& job = *t.job;
  long status = 0;
  curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  job.responseCode = status;
  const size_t cap = t.cap;
  if (job.cancelled.load()) return fail(job, WebRequest::Result::ConnectionError, "aborted");
  if (code != CURLE_OK) {
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      return fail(job, WebRequest::Result::DataProcessingError,
                  "larger than " + std::to_string(cap) + " bytes");
    if (code == CURLE_OPERATION_TIMEDOUT)
      return fail(job, WebRequest::Result::ConnectionError,
                  std::string("timed out (") + (t.errbuf[0] ? t.errbuf : "no answer") + ")");
    std::string why = curl().easy_strerror(code);
    if (t.errbuf[0]) why += std::string(" (") + t.errbuf + ")";
    return fail(job, WebRequest::Result::ConnectionError, why);
  }
  const bool web = Network::isWebUrl(job.url);
  if (web && (status < 200 || status >= 300))
    return fail(job, WebRequest::Result::ProtocolError, "HTTP status " + std::to_string(status));
  concludeBody(job);
}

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

// A whole body, still on the worker: a document as it came, a picture decoded.
void concludeBody(NetJob& job) {
  if (job.kind == WebRequest::Kind::Text) {
    job.result = WebRequest::Result::Success;
    return;
  }
  // Pictures: refuse a giant claimed size before decoding a single pixel.
  const auto* bytes = reinterpret_cast<const stbi_uc*>(job.body.data());
  int len = static_cast<int>(job.body.size());
  int w = 0, h = 0, n = 0;
  const int side = job.limits.maxPictureSide;
  std::uint64_t claimedW = 0, claimedH = 0;
  if (!job.body.empty() && stbi_info_from_memory(bytes, len, &w, &h, &n)) {
    claimedW = static_cast<std::uint64_t>(w);
    claimedH = static_cast<std::uint64_t>(h);
  } else if (!claimedSize(job.body, claimedW, claimedH)) {
    return fail(job, WebRequest::Result::DataProcessingError, "not a PNG or JPEG picture");
  }
  // Sides the decoder refuses to look at are still far over ours, and said so.
  if (claimedW > static_cast<std::uint64_t>(side) || claimedH > static_cast<std::uint64_t>(side))
    return fail(job, WebRequest::Result::DataProcessingError,
                "picture of " + std::to_string(claimedW) + "x" + std::to_string(claimedH) +
                    " pixels, more than " + std::to_string(side) + " a side");
  if (w == 0 || h == 0)
    return fail(job, WebRequest::Result::DataProcessingError, "not a PNG or JPEG picture");
  stbi_uc* px = stbi_load_from_memory(bytes, len, &w, &h, &n, 4);
  if (!px) return fail(job, WebRequest::Result::DataProcessingError, "picture does not decode");
  const size_t row = static_cast<size_t>(w) * 4;
  job.pixels.resize(row * h);
  for (int y = 0; y < h; ++y)
    std::memcpy(job.pixels.data() + static_cast<size_t>(h - 1 - y) * row, px + y * row, row);
  stbi_image_free(px);
  job.width = w;
  job.height = h;
  job.body.clear();
  job.body.shrink_to_fit();
  job.result = WebRequest::Result::Success;
}

size_t capOf(const NetJob& job) {
  return job.kind == WebRequest::Kind::Picture ? job.limits.maxPictureBytes
                                               : job.limits.maxDocumentBytes;
}

// file:///path, file://localhost/path or file:/path, %-escapes decoded.
std::string filePath(std::string_view url, bool& local) {
  std::string_view rest = url.substr(url.find(':') + 1);
  local = true;
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    size_t slash = std::min(rest.find('/'), rest.size());
    std::string_view host = rest.substr(0, slash);
    local = host.empty() || host == "localhost";
    rest.remove_prefix(slash);
  }
  auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && hex(rest[i + 1]) && hex(rest[i + 2])) {
      path += static_cast<char>(std::stoi(std::string(rest.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return path;
}

// A file needs no libcurl: read here, a game that reads only its own documents never
// loads libcurl and the thirty libraries it pulls in.
void readFile(NetJob& job, size_t cap) {
  if (job.cancelled.load()) return fail(job, WebRequest::Result::ConnectionError, "aborted");
  bool local = true;
  const std::string path = filePath(job.url, local);
  if (!local) return fail(job, WebRequest::Result::ConnectionError, "a file of another machine");
  RegularFile in(path);
  if (!in)
    return fail(job, WebRequest::Result::ConnectionError,
                "cannot read " + path + ": " + in.reason());
  if (in.size() > cap)
    return fail(job, WebRequest::Result::DataProcessingError,
                "larger than " + std::to_string(cap) + " bytes");
  std::optional<std::string> body = in.ReadAll(cap);
  if (!body)
    return fail(job, WebRequest::Result::ConnectionError,
                "cannot read " + path + ": " + in.reason());
  job.body = std::move(*body);
  concludeBody(job);
}

CURL* makeEasy(Transfer& t) {
  CURL* e = curl().easy_init();
  if (!e) return nullptr;
  const WebLimits& l = t.job->limits;
  curl().easy_setopt(e, CURLOPT_URL, t.job->url.c_str());
  curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(l.maxRedirects));
  curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(l.connectTimeout * 1000));
  curl().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(l.totalTimeout * 1000));
  curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Our own machine is never reached through a proxy.
  curl().easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
  curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
  curl().easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
  curl().easy_setopt(e, CURLOPT_USERAGENT, "RingRider/0.1");
  curl().easy_setopt(e, CURLOPT_PRIVATE, &t);
  if (t.job->post) {
    std::string type = "Content-Type: " + t.job->contentType;
    t.headers = curl().slist_append(t.headers, type.c_str());
    // No waiting for a "100 Continue" that many servers never send.
    t.headers = curl().slist_append(t.headers, "Expect:");
    curl().easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(t.job->postBody.size()));
    curl().easy_setopt(e, CURLOPT_POSTFIELDS, t.job->postBody.data());
  }
  return e;
}

}  // namespace

WebClient& WebClient::get() {
  // Made before the world so that it outlives it at exit, like the other modules.
  static WebClient client;
  World::AddModule(&client);
  return client;
}

WebClient::~WebClient() {
  stop();
}

void WebClient::stop() {
  if (worker_.joinable()) {
    stop_ = true;
    wake();
    worker_.join();
  }
  if (void* multi = multi_.exchange(nullptr)) curl().multi_cleanup(static_cast<CURLM*>(multi));
}

void WebClient::ensureWorker() {
  if (worker_.joinable()) return;
  worker_ = std::thread([this] { run(); });
}

void WebClient::submit(std::shared_ptr<NetJob> job) {
  ensureWorker();
  ++pending_;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  wake();
}

void WebClient::finishNow(std::shared_ptr<NetJob> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.push_back(std::move(job));
}

void WebClient::wake() {
  if (void* multi = multi_.load()) {
    curl().multi_wakeup(static_cast<CURLM*>(multi));
    return;
  }
  // Not polling yet, or without libcurl: the worker may wait on the condition.
  std::lock_guard<std::mutex> lock(mutex_);
  wakeUp_.notify_all();
}

void WebClient::deliver() {
  std::vector<std::shared_ptr<NetJob>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(finished_);
  }
  for (auto& job : done)
    if (auto req = job->owner.lock()) req->complete(*job);
}

void WebClient::OnFrameBegin() {
  // Headless frames outrun the clock on the wall; a download does not. While one is in
  // flight, frames keep to real time, so a document that takes 40 ms to arrive arrives
  // after 40 ms of game time, as it would on a device.
  auto now = std::chrono::steady_clock::now();
  if (Application::isHeadless && pending_.load() > 0 && lastFrame_.time_since_epoch().count()) {
    auto due =
        lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<float>(std::min(Time::unscaledDeltaTime, 0.1f)));
    if (due > now) {
      std::this_thread::sleep_until(due);
      now = due;
    }
  }
  lastFrame_ = now;
  deliver();
}

void WebClient::OnReset() {
  // Requests of the old world have gone with their sequences; drop what they left.
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.clear();
}

namespace {
// Opened by the first transfer, on the worker, so it does not hold up a frame.
CURLM* openCurl(std::string& why) {
  CURLM* multi = CurlLibrary::Open(why) ? curl().multi_init() : nullptr;
  if (!multi) {
    if (why.empty()) why = "no transfers (curl_multi_init failed)";
    return nullptr;
  }
  // Exit handlers run last registered first: this one, after those libcurl's libraries
  // registered while opening, ends the worker before they clean up under it.
  static const bool stopsAtExit = std::atexit([] { WebClient::get().stop(); }) == 0;
  (void)stopsAtExit;
  return multi;
}
}  // namespace

void WebClient::run() {
  CURLM* multi = nullptr;
  std::string curlMissing;  // why libcurl cannot be used, once that is known
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  auto finish = [&](std::shared_ptr<NetJob> job) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(std::move(job));
    --pending_;
  };
  auto handBack = [&](std::unique_ptr<Transfer> t) {
    curl().multi_remove_handle(multi, t->easy);
    curl().easy_cleanup(t->easy);
    finish(std::move(t->job));
  };
  while (!stop_.load()) {
    std::deque<std::shared_ptr<NetJob>> fresh;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // Nothing to poll before the first transfer: wait for work.
      if (!multi) wakeUp_.wait(lock, [this] { return stop_.load() || !incoming_.empty(); });
      fresh.swap(incoming_);
    }
    for (auto& job : fresh) {
      if (Network::isFileUrl(job->url)) {
        readFile(*job, capOf(*job));
        finish(std::move(job));
        continue;
      }
      if (!multi && curlMissing.empty()) multi_ = multi = openCurl(curlMissing);
      if (!multi) {
        fail(*job, WebRequest::Result::ConnectionError, curlMissing);
        finish(std::move(job));
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->job = std::move(job);
      t->cap = capOf(*t->job);
      t->easy = makeEasy(*t);
      if (!t->easy || curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
        fail(*t->job, WebRequest::Result::ConnectionError, "cannot start the transfer");
        if (t->easy) curl().easy_cleanup(t->easy);
        finish(std::move(t->job));
        continue;
      }
      CURL* key = t->easy;
      active.emplace(key, std::move(t));
    }
    if (!multi) continue;
    // Cancelled transfers end now, whatever the server is doing.
    for (auto it = active.begin(); it != active.end();) {
      if (it->second->job->cancelled.load()) {
        fail(*it->second->job, WebRequest::Result::ConnectionError, "aborted");
        auto t = std::move(it->second);
        it = active.erase(it);
        handBack(std::move(t));
      } else {
        ++it;
      }
    }
    int running = 0;
    curl().multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl().multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = active.find(msg->easy_handle);
      if (it == active.end()) continue;
      auto t = std::move(it->second);
      active.erase(it);
      conclude(*t, msg->data.result);
      handBack(std::move(t));
    }
    curl().multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [easy, t] : active) {
    curl().multi_remove_handle(multi, easy);
    curl().easy_cleanup(easy);
  }
}

}  // namespace engine
