/*
 * Runs a small HTTP server on a loopback port, so that client code can be tested against canned
 * answers and misbehaving ones. An accept thread gives each connection a thread of its own, which
 * reads one request, records it, copies the matching route and answers according to its mode
 * before the socket closes. Routes, folder, counts, bodies and the thread list share one mutex,
 * which is not held while an answer is sent. Waits are cut into polls of at most 50 ms that look
 * at stop_, so the destructor can join the threads soon.
 */
#include "tests/support/http_test_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

HttpTestServer::HttpTestServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so servers running side by side do not collide.
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listenFd_, 64) != 0)
    throw std::runtime_error("bind/listen on 127.0.0.1");
  // Reads back the port the system chose; url() depends on it.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because the loop needs the listening socket.
  acceptor_ = std::thread([this] { acceptLoop(); });
}

// The order matters: once the acceptor is joined no connection can be added, so the list taken
// afterwards is complete.
HttpTestServer::~HttpTestServer() {
  stop_ = true;
  acceptor_.join();
  ::close(listenFd_);
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The threads are moved out and joined without the lock, since serve() takes the same mutex
    // and a join under it could deadlock.
    threads.swap(connections_);
  }
  for (auto& t : threads) t.join();
}

// Replaces an earlier route for the same path. A request already being answered keeps the copy it
// took.
void HttpTestServer::route(const std::string& path, Route r) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = std::move(r);
}

void HttpTestServer::route(const std::string& path, int status, std::string body,
                           std::string contentType) {
  Route r;
  r.status = status;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  // The other overload takes the lock, so it must not be held here.
  route(path, std::move(r));
}

// Drip and Truncated send the body; Silent and Huge ignore it.
void HttpTestServer::behave(const std::string& path, Mode mode, std::string body) {
  Route r;
  r.mode = mode;
  r.body = std::move(body);
  route(path, std::move(r));
}

void HttpTestServer::redirect(const std::string& path, std::string location) {
  Route r;
  r.mode = Mode::Redirect;
  r.location = std::move(location);
  route(path, std::move(r));
}

// A route wins over a file of the same path, and files are read anew at each request.
void HttpTestServer::serveFolder(const std::filesystem::path& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = folder;
}

// The path follows the port number directly, so it must begin with a slash.
std::string HttpTestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Counts requests answered with 404 too. The key is the path without its query.
int HttpTestServer::hits(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = hits_.find(path);
  return it == hits_.end() ? 0 : it->second;
}

// Returns a copy in order of recording. Empty bodies are not recorded, so there may be fewer than
// hits.
std::vector<std::string> HttpTestServer::bodies(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = bodies_.find(path);
  return it == bodies_.end() ? std::vector<std::string>{} : it->second;
}

int HttpTestServer::totalHits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  int n = 0;
  for (auto& [p, c] : hits_) n += c;
  return n;
}

void HttpTestServer::acceptLoop() {
  while (!stop_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // The thread owns fd and closes it however serve() returns, so serve() must not close it.
    // Finished threads stay in the list until the destructor joins them.
    connections_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

bool HttpTestServer::sendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    if (stop_.load()) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    // With MSG_NOSIGNAL a client that hung up gives an error here instead of a SIGPIPE that would
    // end the test process. A send may also take just part of the data, hence the loop.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Waits ms milliseconds; false early when the server stops or the client hangs up.
bool HttpTestServer::waitQuiet(int fd, int ms) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    if (stop_.load()) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0) {
      char c;
      // Readable means either more bytes, which are thrown away, or a hang-up, which recv reports
      // as 0.
      if (::recv(fd, &c, 1, MSG_DONTWAIT) <= 0) return false;
    }
  }
  return true;
}

void HttpTestServer::serve(int fd) {
  std::string request;
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    if (stop_.load()) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    request.append(buf, static_cast<size_t>(n));
  }
  size_t sp1 = request.find(' ');
  size_t sp2 = request.find(' ', sp1 + 1);
  if (sp1 == std::string::npos || sp2 == std::string::npos) return;
  // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, giving the 6 characters "/a?x=1"; cutting
  // at the question mark leaves "/a".
  std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
  if (size_t q = path.find('?'); q != std::string::npos) path.resize(q);
  // A body announced by its length (a POST) is read in full before the answer.
  std::string body;
  size_t headEnd = request.find("\r\n\r\n");
  if (size_t at = request.find("\r\nContent-Length: "); at != std::string::npos && at < headEnd) {
    // 18 is the length of the searched text, line break and space included; stoul stops at the end
    // of the digits.
    size_t length = std::stoul(request.substr(at + 18));
    // Part of the body may have arrived together with the head.
    body = request.substr(headEnd + 4);
    while (body.size() < length && !stop_.load()) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      body.append(buf, static_cast<size_t>(n));
    }
  }

  Route r;
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the answer goes out, so a test that has its answer already sees the hit.
    ++hits_[path];
    if (!body.empty()) bodies_[path].push_back(body);
    if (auto it = routes_.find(path); it != routes_.end()) {
      r = it->second;
      found = true;
    } else if (!folder_.empty() && path.find("..") == std::string::npos) {
      // The leading slash is dropped because joining an absolute path would replace the folder.
      std::ifstream in(folder_ / path.substr(1), std::ios::binary);
      if (in) {
        r.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        r.contentType = path.ends_with(".png") ? "image/png" : "text/xml";
        found = true;
      }
    }
  }
  if (!found) {
    r.status = 404;
    r.body = "not found";
    r.contentType = "text/plain";
  }
  // Passing npos as the length leaves the Content-Length header out.
  auto head = [&](int status, size_t length, const std::string& extra = "") {
    std::string h =
        "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + r.contentType + "\r\n";
    if (length != std::string::npos) h += "Content-Length: " + std::to_string(length) + "\r\n";
    return h + extra + "Connection: close\r\n\r\n";
  };
  switch (r.mode) {
    case Mode::Normal:
      sendAll(fd, head(r.status, r.body.size()) + r.body);
      break;
    case Mode::Silent:
      // Sends nothing and holds the connection until the client hangs up or the server stops.
      while (waitQuiet(fd, 1000)) {
      }
      break;
    case Mode::Drip:
      // The full length is announced, then a byte follows each second: ten bytes take about ten
      // seconds.
      if (!sendAll(fd, head(200, r.body.size()))) break;
      for (char c : r.body)
        if (!waitQuiet(fd, 1000) || !sendAll(fd, std::string(1, c))) break;
      break;
    case Mode::Huge: {
      // No length announced: only counting what arrives can stop it.
      if (!sendAll(fd, head(200, std::string::npos))) break;
      std::string chunk(64 * 1024, 'x');
      // Whole chunks are sent, so the total rounds up: 100000 bytes become two chunks, 131072.
      for (size_t sent = 0; sent < r.hugeBytes; sent += chunk.size())
        if (!sendAll(fd, chunk)) break;
      break;
    }
    case Mode::Truncated:
      // Announces more than it sends even for an empty body: 5 bytes are announced as 11, none as
      // 1.
      sendAll(fd, head(200, r.body.size() * 2 + 1) + r.body);
      break;
    case Mode::Redirect:
      sendAll(fd, head(302, 0, "Location: " + r.location + "\r\n"));
      break;
  }
}
