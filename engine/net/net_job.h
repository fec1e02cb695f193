#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/network.h"
#include "engine/net/web_request.h"

namespace engine {

// A request as the worker thread sees it. The main thread fills the inputs before handing
// it over; the worker fills the outputs and hands it back through the completion queue,
// whose lock orders the two. The worker never sees the WebRequest itself.
struct NetJob {
  // Inputs.
  std::string url;
  WebRequest::Kind kind = WebRequest::Kind::Text;
  WebLimits limits;
  std::atomic<bool> cancelled{false};
  // A POST of `postBody` as `contentType` instead of a GET.
  bool post = false;
  std::string postBody;
  std::string contentType;

  // Outputs.
  WebRequest::Result result = WebRequest::Result::InProgress;
  long responseCode = 0;
  std::string error;
  std::string body;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // RGBA, bottom row first

  // Main thread only.
  std::weak_ptr<WebRequest> owner;
};

}  // namespace engine
