#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/sequence.h"

namespace engine {

struct NetJob;

// One web request for a document or the bytes of a picture, started when made and
// finished on the main thread at the start of a frame. Await it from a sequence:
//
//   auto req = WebRequest::Get(url);
//   co_await req;
//   if (req->ok()) use(req->text());
//
// Pictures are decoded by the render module (TextureRequest), which asks for their bytes.
// Only http, https and file addresses are fetched; redirects only to http and https.
// Letting go of the last reference to an unfinished request cancels its transfer, so a
// component that dies mid-download leaves nothing behind.
class WebRequest {
 public:
  // Which size limit the body obeys: a document's or a picture's (Network::limits).
  enum class Kind { Text, Picture };
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };
  // Work on the whole body, done where the transfer ends (the web worker on the desktop),
  // so that decoding a big picture never holds up a frame. It may change the body and
  // returns why the body is refused (a data processing error), or "" to take it.
  using BodyCheck = std::function<std::string(std::string& body)>;

  static std::shared_ptr<WebRequest> Get(const std::string& url, Kind kind = Kind::Text,
                                         BodyCheck check = {});
  // Sends `body` to an http or https address; the answer is the request's text.
  static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body,
                                          const std::string& contentType);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  Kind kind() const { return kind_; }
  bool isDone() const { return result_ != Result::InProgress; }
  Result result() const { return result_; }
  bool ok() const { return result_ == Result::Success; }
  // HTTP status of the last response, 0 for file addresses and when none came.
  long responseCode() const { return responseCode_; }
  // Why the request failed, naming the address; empty on success.
  const std::string& error() const { return error_; }
  // The body as it came (after the check); empty unless ok().
  const std::string& text() const { return text_; }

  // Stops the transfer; the request finishes as a connection error in the next frame.
  void Abort();

  static const char* resultName(Result r);

 private:
  WebRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind) {}
  static std::shared_ptr<WebRequest> start(const std::string& url, Kind kind,
                                           std::shared_ptr<NetJob> job);
  void complete(NetJob& job);

  std::string url_;
  Kind kind_;
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::string text_;
  std::shared_ptr<NetJob> job_;
  friend class WebClient;
};

// `co_await request;` in a sequence resumes once the request has finished.
inline WaitAwaiter operator co_await(const std::shared_ptr<WebRequest>& request) {
  return WaitUntilDone(request);
}

}  // namespace engine
