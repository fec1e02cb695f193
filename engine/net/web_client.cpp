#include "engine/net/web_client.h"

#include <algorithm>
#include <thread>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/net/net_job.h"
#include "engine/net/web_transport.h"

namespace engine {

namespace {
[[maybe_unused]] const bool kRegisteredAtStart = (WebClient::get(), true);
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

void WebClient::finishNow(std::shared_ptr<NetJob> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.push_back(std::move(job));
}

void WebClient::handBack(std::shared_ptr<NetJob> job) {
  std::lock_guard<std::mutex> lock(mutex_);
  finished_.push_back(std::move(job));
  --pending_;
}

void WebClient::wake() {
  if (WebTransport* t = transport_.load()) t->Wake();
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

}  // namespace engine
