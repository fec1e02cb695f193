#include "engine/backends/desktop/curl_web_transport.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/backends/desktop/curl_library.h"
#include "engine/net/net_job.h"
#include "engine/net/web_client.h"

namespace engine {

namespace {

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

// The finished transfer's outcome, its body put through the job's check, still on the worker.
void conclude(Transfer& t, CURLcode code) {
  NetJob& job = *t.job;
  long status = 0;
  curl().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  job.responseCode = status;
  const size_t cap = t.cap;
  if (job.cancelled.load()) return job.Fail(WebRequest::Result::ConnectionError, "aborted");
  if (code != CURLE_OK) {
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
      return job.Fail(WebRequest::Result::DataProcessingError,
                      "larger than " + std::to_string(cap) + " bytes");
    if (code == CURLE_OPERATION_TIMEDOUT)
      return job.Fail(WebRequest::Result::ConnectionError,
                      std::string("timed out (") + (t.errbuf[0] ? t.errbuf : "no answer") + ")");
    std::string why = curl().easy_strerror(code);
    if (t.errbuf[0]) why += std::string(" (") + t.errbuf + ")";
    return job.Fail(WebRequest::Result::ConnectionError, why);
  }
  if (status < 200 || status >= 300)
    return job.Fail(WebRequest::Result::ProtocolError, "HTTP status " + std::to_string(status));
  job.Conclude();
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

// Opened by the first transfer, on the worker, so it does not hold up a frame.
CURLM* openCurl(std::string& why) {
  CURLM* multi = CurlLibrary::Open(why) ? curl().multi_init() : nullptr;
  if (!multi) {
    if (why.empty()) why = "no transfers (curl_multi_init failed)";
    return nullptr;
  }
  // Exit handlers run last registered first: this one, after those libcurl's libraries
  // registered while opening, ends the worker before they clean up under it.
  static const bool stopsAtExit = std::atexit([] { CurlWebTransport::get().Stop(); }) == 0;
  (void)stopsAtExit;
  return multi;
}

}  // namespace

CurlWebTransport& CurlWebTransport::get() {
  static CurlWebTransport& transport = *new CurlWebTransport;
  return transport;
}

void CurlWebTransport::Stop() {
  if (worker_.joinable()) {
    stop_ = true;
    Wake();
    worker_.join();
  }
  if (void* multi = multi_.exchange(nullptr)) curl().multi_cleanup(static_cast<CURLM*>(multi));
}

void CurlWebTransport::Start(std::shared_ptr<NetJob> job) {
  if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back(std::move(job));
  }
  Wake();
}

void CurlWebTransport::Wake() {
  if (void* multi = multi_.load()) {
    curl().multi_wakeup(static_cast<CURLM*>(multi));
    return;
  }
  // Not polling yet, or without libcurl: the worker may wait on the condition.
  std::lock_guard<std::mutex> lock(mutex_);
  wakeUp_.notify_all();
}

NetworkReachability CurlWebTransport::reachability() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
    if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  // A desktop has no carrier network; any other interface counts as the local network.
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void CurlWebTransport::run() {
  CURLM* multi = nullptr;
  std::string curlMissing;  // why libcurl cannot be used, once that is known
  std::map<CURL*, std::unique_ptr<Transfer>> active;
  auto finish = [](std::shared_ptr<NetJob> job) { WebClient::get().handBack(std::move(job)); };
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
      // A file needs no libcurl: a game that reads only its own documents never loads
      // libcurl and the thirty libraries it pulls in.
      if (Network::isFileUrl(job->url)) {
        job->ReadFile();
        finish(std::move(job));
        continue;
      }
      if (!multi && curlMissing.empty()) multi_ = multi = openCurl(curlMissing);
      if (!multi) {
        job->Fail(WebRequest::Result::ConnectionError, curlMissing);
        finish(std::move(job));
        continue;
      }
      auto t = std::make_unique<Transfer>();
      t->job = std::move(job);
      t->cap = t->job->cap();
      t->easy = makeEasy(*t);
      if (!t->easy || curl().multi_add_handle(multi, t->easy) != CURLM_OK) {
        t->job->Fail(WebRequest::Result::ConnectionError, "cannot start the transfer");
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
        it->second->job->Fail(WebRequest::Result::ConnectionError, "aborted");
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
