/*
 * Runs network jobs through the page's fetch and matches each answer to its job by number. Start
 * files the job in active_ and calls the page; rr_web_fetch_done brings the end back to Done,
 * which removes the job, sets its result and hands it to WebClient. File addresses skip the page
 * and are finished inside Start.
 */
#include "engine/backends/web/page_fetch_transport.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/net/net_job.h"
#include "engine/net/web_client.h"

namespace engine {

namespace {
// How a transfer ended, as the page reports it.
enum Outcome { kAnswered = 0, kNoConnection = 1, kTooLarge = 2, kTimedOut = 3, kAborted = 4 };

// Starts job `id` with the page's fetch(); its end comes back through rr_web_fetch_done,
// with a body the page allocated on the module's heap.
// clang-format off
EM_JS(void, pageFetch,
      (int id, const char* url, int post, const char* body, int bodyLength,
       const char* contentType, double cap, double connectMs, double totalMs), {
  Module.ringrider.fetch(id, UTF8ToString(url), post ? HEAPU8.slice(body, body + bodyLength) : null,
                         UTF8ToString(contentType), cap, connectMs, totalMs);
});

EM_JS(void, pageAbortFetch, (int id), { Module.ringrider.abortFetch(id); });

EM_JS(int, pageOnline, (), { return Module.ringrider.online() ? 1 : 0; });
// clang-format on
}  // namespace

PageFetchTransport& PageFetchTransport::get() {
  static PageFetchTransport& transport = *new PageFetchTransport;
  return transport;
}

void PageFetchTransport::Start(std::shared_ptr<NetJob> job) {
  if (Network::isFileUrl(job->url)) {
    job->ReadFile();
    WebClient::get().handBack(std::move(job));
    return;
  }
  int id = next_++;
  const WebLimits& l = job->limits;
  // References to the job itself, taken before the pointer moves into the map; the object stays
  // where it is, so they remain valid for the call below.
  NetJob& j = *job;
  active_.emplace(id, std::move(job));
  // The job is already in active_ here, so its answer can be matched whenever it comes. The limits
  // are in seconds and the page takes milliseconds: 10 becomes 10000.
  pageFetch(id, j.url.c_str(), j.post ? 1 : 0, j.postBody.data(),
            static_cast<int>(j.postBody.size()), j.contentType.c_str(),
            static_cast<double>(j.cap()), l.connectTimeout * 1000.0, l.totalTimeout * 1000.0);
}

void PageFetchTransport::Done(int id, int outcome, int status, const char* body, int length,
                              const char* error) {
  auto it = active_.find(id);
  // An id no longer listed, such as one dropped by Stop, is ignored.
  if (it == active_.end()) return;
  std::shared_ptr<NetJob> job = std::move(it->second);
  active_.erase(it);
  job->responseCode = status;
  std::string why = error ? error : "";
  // Cancellation is tested first, so a job cancelled just before its answer arrived still fails as
  // aborted, even with status 200.
  if (job->cancelled.load() || outcome == kAborted) {
    job->Fail(WebRequest::Result::ConnectionError, "aborted");
  } else if (outcome == kTooLarge) {
    job->Fail(WebRequest::Result::DataProcessingError,
              "larger than " + std::to_string(job->cap()) + " bytes");
  } else if (outcome == kTimedOut) {
    job->Fail(WebRequest::Result::ConnectionError, "timed out");
  } else if (outcome != kAnswered) {
    job->Fail(WebRequest::Result::ConnectionError, why.empty() ? "no connection" : why);
  } else if (status < 200 || status >= 300) {
    job->Fail(WebRequest::Result::ProtocolError, "HTTP status " + std::to_string(status));
  } else {
    // The length is given explicitly because a body may contain zero bytes; a null body becomes an
    // empty one.
    job->body.assign(body ? body : "", body ? static_cast<size_t>(length) : 0);
    job->Conclude();
  }
  WebClient::get().handBack(std::move(job));
}

// Aborts cancelled jobs but leaves them in active_; they are removed and handed back when Done is
// called for them.
void PageFetchTransport::Wake() {
  for (auto& [id, job] : active_)
    if (job->cancelled.load()) pageAbortFetch(id);
}

void PageFetchTransport::Stop() {
  for (auto& [id, job] : active_) pageAbortFetch(id);
  // Jobs dropped here are not handed back to WebClient.
  active_.clear();
}

NetworkReachability PageFetchTransport::reachability() {
  // The page tells only online from offline, so any connection is reported as the local network
  // kind.
  return pageOnline() ? NetworkReachability::ReachableViaLocalAreaNetwork
                      : NetworkReachability::NotReachable;
}

}  // namespace engine

// Takes ownership of body and error: Done copies what it needs, then both are freed here, and
// either may be null.
extern "C" EMSCRIPTEN_KEEPALIVE void rr_web_fetch_done(int id, int outcome, int status, char* body,
                                                       int length, char* error) {
  engine::PageFetchTransport::get().Done(id, outcome, status, body, length, error);
  std::free(body);
  std::free(error);
}
