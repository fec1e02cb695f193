#pragma once
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 for download tests, with the misbehaviours of
// real servers on demand. Each connection gets its own thread; every answer closes the
// connection. Paths without a route are served from the folder given to serveFolder, if
// any, else answered 404.
class HttpTestServer {
 public:
  enum class Mode {
    Normal,     // the status and body of the route
    Silent,     // reads the request and never answers
    Drip,       // announces the body, then sends it one byte a second
    Huge,       // streams `hugeBytes` bytes without announcing a length
    Truncated,  // announces twice the body's length, sends the body, closes
    Redirect,   // 302 to `location`
  };
  struct Route {
    int status = 200;
    std::string body;
    std::string contentType = "text/xml";
    Mode mode = Mode::Normal;
    std::string location;
    size_t hugeBytes = size_t{100} << 20;
  };

  HttpTestServer();
  ~HttpTestServer();
  HttpTestServer(const HttpTestServer&) = delete;
  HttpTestServer& operator=(const HttpTestServer&) = delete;

  void route(const std::string& path, Route r);
  void route(const std::string& path, int status, std::string body,
             std::string contentType = "text/xml");
  void behave(const std::string& path, Mode mode, std::string body = "");
  void redirect(const std::string& path, std::string location);
  void serveFolder(const std::filesystem::path& folder);
  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path.
  std::string url(const std::string& path = "") const;
  // Requests received for path (without its query).
  int hits(const std::string& path) const;
  int totalHits() const;
  // The bodies of the requests received for path (a POST's data), in arrival order.
  std::vector<std::string> bodies(const std::string& path) const;

 private:
  void acceptLoop();
  void serve(int fd);
  bool sendAll(int fd, const std::string& data);
  bool waitQuiet(int fd, int ms);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> connections_;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, std::vector<std::string>> bodies_;
  std::filesystem::path folder_;
};
