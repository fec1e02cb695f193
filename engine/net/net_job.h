#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/network.h"
#include "engine/net/web_request.h"

namespace engine {

// A request as the web transport sees it. The main thread fills the inputs before handing
// it over; the transport fills the outputs and hands it back (WebClient::handBack), which
// posts it to the main-thread queue: the queue orders the two. The transport never sees
// the WebRequest itself.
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
  // Run over a whole body where the transfer ends; see WebRequest::BodyCheck.
  WebRequest::BodyCheck check;

  // Outputs.
  WebRequest::Result result = WebRequest::Result::InProgress;
  long responseCode = 0;
  std::string error;
  std::string body;

  // Main thread only.
  std::weak_ptr<WebRequest> owner;

  // For transports, on whatever thread the transfer runs.
  // The most bytes the body may have: the document or the picture cap.
  size_t cap() const;
  // Ends the job as failed, naming the address in the error.
  void Fail(WebRequest::Result r, const std::string& why);
  // A whole body arrived: puts it through the check and ends the job.
  void Conclude();
  // A file address, read without any library: file:///path, file://localhost/path or
  // file:/path, %-escapes decoded. Ends the job.
  void ReadFile();
};

}  // namespace engine
