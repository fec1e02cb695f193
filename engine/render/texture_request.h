#pragma once
#include <memory>
#include <string>

#include "engine/core/sequence.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"

namespace engine {

// A picture downloaded as a PNG or JPEG, decoded where the transfer ends (the web worker
// on the desktop) and refused when it is larger than Network::limits allows. Await it
// from a sequence as a web request:
//
//   auto req = TextureRequest::Get(url);
//   co_await req;
//   if (req->ok()) show(req->texture());
class TextureRequest {
 public:
  static std::shared_ptr<TextureRequest> Get(const std::string& url);

  const std::string& url() const { return web_->url(); }
  bool isDone() const { return web_->isDone(); }
  WebRequest::Result result() const { return web_->result(); }
  bool ok() const { return web_->ok(); }
  long responseCode() const { return web_->responseCode(); }
  // Why the picture did not come, naming the address; empty on success.
  const std::string& error() const { return web_->error(); }
  // The decoded picture, bottom row first; null unless ok().
  const std::shared_ptr<Texture>& texture() const;

  void Abort() { web_->Abort(); }

 private:
  struct Decoded;
  std::shared_ptr<WebRequest> web_;
  mutable std::shared_ptr<Decoded> decoded_;
  mutable std::shared_ptr<Texture> texture_;
};

// `co_await request;` in a sequence resumes once the picture has come or failed.
inline WaitAwaiter operator co_await(const std::shared_ptr<TextureRequest>& request) {
  return WaitUntilDone(request);
}

}  // namespace engine
