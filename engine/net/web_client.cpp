#include "engine/net/web_client.h"

#include <algorithm>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/net_job.h"
#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegisteredAtStart = (WebClient::get(), true);
}  // namespace

WebClient& WebClient::get() {
  // Made before the world so that it outlives it at exit, like the other modules; registered
  // once, at start-up, as transports call this from their own threads.
  static WebClient client;
  [[maybe_unused]] static const bool registered =
      (World::AddModule(&client), MainThreadQueue::AddPacer(&client), true);
  return client;
}

WebClient::~WebClient() {
  stop();
  MainThreadQueue::RemovePacer(this);
}

void WebClient::stop() {
  if (WebTransport* t = transport_.load()) t->Stop();
}

void WebClient::submit(std::shared_ptr<NetJob> job) {
  WebTransport* t = transport_.load();
  if (!t) {
    job->Fail(WebRequest::Result::ConnectionError, "no way to the network on this platform");
    return finishNow(std::move(job));
  }
  ++pending_;
  t->Start(std::move(job));
}

void WebClient::post(std::shared_ptr<NetJob> job) {
  // A request let go before its job came back wants nothing more of it.
  CancelToken owner(job->owner);
  MainThreadQueue::Post(std::move(owner), [job = std::move(job)] {
    if (auto req = job->owner.lock()) req->complete(*job);
  });
}

void WebClient::finishNow(std::shared_ptr<NetJob> job) {
  post(std::move(job));
}

void WebClient::handBack(std::shared_ptr<NetJob> job) {
  post(std::move(job));
  --pending_;
}

void WebClient::wake() {
  if (WebTransport* t = transport_.load()) t->Wake();
}

void WebClient::OnFrameBegin() {
  // Headless frames outrun the clock on the wall; a download does not. While one is in
  // flight, frames keep to real time, so a document that takes 40 ms to arrive arrives
  // after 40 ms of game time, as it would on a device.
  auto now = Clock::now();
  due_ = now;
  if (Application::isHeadless && pending_.load() > 0 && lastFrame_.time_since_epoch().count()) {
    auto frame = std::chrono::duration<float>(std::min(Time::unscaledDeltaTime, 0.1f));
    due_ = std::max(now, lastFrame_ + std::chrono::duration_cast<Clock::duration>(frame));
  }
  paced_ = due_ > now;
  lastFrame_ = due_;
}

void WebClient::AwaitDue() {
  // Unpaced, due_ is the frame's start, which the clock has passed already.
  if (paced_ && due_ > Clock::now()) std::this_thread::sleep_until(due_);
}

}  // namespace engine
