/*
 * Starts requests and takes in their outcome. Get and Post fill a job and pass it to start, which
 * either marks it failed and finishes it at once or submits it. Both ways lead to complete through
 * the main-thread queue, so even a refused address is still in progress when the caller receives
 * the request. The request owns its job while the job refers back only weakly, so a running
 * transfer does not keep the request alive.
 */
#include "engine/net/web_request.h"

#include "engine/net/net_job.h"
#include "engine/net/web_client.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, Kind kind, BodyCheck check) {
  auto job = std::make_shared<NetJob>();
  job->check = std::move(check);
  return start(url, kind, std::move(job));
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body,
                                             const std::string& contentType) {
  auto job = std::make_shared<NetJob>();
  job->post = true;
  job->postBody = std::move(body);
  job->contentType = contentType;
  return start(url, Kind::Text, std::move(job));
}

std::shared_ptr<WebRequest> WebRequest::start(const std::string& url, Kind kind,
                                              std::shared_ptr<NetJob> job) {
  // The constructor is private, out of reach of make_shared.
  std::shared_ptr<WebRequest> req(new WebRequest(url, kind));
  job->url = url;
  job->kind = kind;
  // A copy, so later changes to Network::limits leave this job alone.
  job->limits = Network::limits;
  job->owner = req;
  req->job_ = job;
  WebClient& client = WebClient::get();
  const std::string scheme = Network::schemeOf(url);
  if (job->post && scheme != "http" && scheme != "https") {
    job->result = Result::ConnectionError;
    job->error = url + ": only http and https addresses take a POST";
    client.finishNow(std::move(job));
  } else if (scheme != "http" && scheme != "https" && scheme != "file") {
    job->result = Result::ConnectionError;
    job->error = url + ": only http, https and file addresses are fetched";
    client.finishNow(std::move(job));
  } else if (Network::offline && scheme != "file") {
    job->result = Result::ConnectionError;
    job->error = url + ": no network (offline)";
    client.finishNow(std::move(job));
  } else {
    client.submit(std::move(job));
  }
  return req;
}

WebRequest::~WebRequest() {
  if (job_ && !isDone()) {
    // The flag is set before the wake, so that a transport woken by it finds the job already
    // cancelled.
    job_->cancelled = true;
    WebClient::get().wake();
  }
}

void WebRequest::Abort() {
  if (job_ && !isDone()) {
    job_->cancelled = true;
    WebClient::get().wake();
  }
}

void WebRequest::complete(NetJob& job) {
  if (isDone()) return;
  responseCode_ = job.responseCode;
  error_ = std::move(job.error);
  // A job handed back with no result counts as a connection error; otherwise isDone would stay
  // false and a waiting sequence would never resume.
  result_ = job.result == Result::InProgress ? Result::ConnectionError : job.result;
  if (result_ != Result::Success) {
    if (error_.empty()) error_ = url_ + ": failed";
  } else {
    text_ = std::move(job.body);
  }
  // The posted callback still holds the job, so the reference stays valid past this reset.
  job_.reset();
}

const char* WebRequest::resultName(Result r) {
  switch (r) {
    case Result::InProgress:
      return "in progress";
    case Result::Success:
      return "success";
    case Result::ConnectionError:
      return "connection error";
    case Result::ProtocolError:
      return "protocol error";
    case Result::DataProcessingError:
      return "data processing error";
  }
  return "?";
}

}  // namespace engine
