/*
 * Runs text jobs on forked children of this same executable and gathers their answers in one poll
 * loop on the calling thread. Run fills its slots through spawn and hands a first job to each that
 * started. An answer line frees its worker for the next job, while an answer pipe that ends leads
 * to reap, then to a retry or an error if a job was in flight. Only that thread touches the queue
 * and the slots, so there are no locks, and a slow callback holds up the handing out of jobs.
 */
#include "app/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>

namespace rr {

namespace {

constexpr int kAnswerFd = 3;
constexpr int kMaxTries = 2;

struct Worker {
  pid_t pid = -1;
  int toWorker = -1;    // its standard input
  int fromWorker = -1;  // its answers
  std::string buffer;
  long job = -1;  // in flight, or -1
  std::filesystem::path log;
};

// A pipe may take only part of the data, so this loops until all of it is written. With SIGPIPE
// ignored in Run, a reader that is gone shows up here as false.
bool writeAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Setting -1 makes a second close harmless: giveNext may have closed the input before reap does.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool spawn(Worker& w, const WorkerPool::Options& opt) {
  int in[2], out[2];
  // Close-on-exec keeps later children from inheriting these ends; a stray copy of the write end
  // would hold back the end of file that tells a worker to finish.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]), ::close(in[1]);
    return false;
  }
  // Built before the fork because allocating is not async-signal-safe; argv points into args,
  // which must stay unchanged until exec.
  std::vector<std::string> args{"ringrider"};
  args.insert(args.end(), opt.args.begin(), opt.args.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string log = w.log.string();
  pid_t pid = ::fork();
  if (pid == 0) {
    // In the child only async-signal-safe calls until exec.
    int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (logFd < 0) logFd = ::open("/dev/null", O_WRONLY);
    ::dup2(in[0], 0);
    ::dup2(logFd, 1);
    ::dup2(logFd, 2);
    ::dup2(out[1], kAnswerFd);
    ::execv("/proc/self/exe", argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (pid < 0) {
    ::close(in[1]), ::close(out[0]);
    return false;
  }
  w.pid = pid;
  w.toWorker = in[1];
  w.fromWorker = out[0];
  w.buffer.clear();
  w.job = -1;
  return true;
}

// Closes the pipes before waiting, so a worker still reading its input sees it end and can exit.
std::string reap(Worker& w) {
  closeFd(w.toWorker);
  closeFd(w.fromWorker);
  int status = 0;
  std::string how = "the worker stopped";
  if (w.pid > 0 && ::waitpid(w.pid, &status, 0) == w.pid) {
    if (WIFSIGNALED(status))
      how = std::string("the worker died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
            ::strsignal(WTERMSIG(status)) + ")";
    else if (WIFEXITED(status))
      how = "the worker exited with code " + std::to_string(WEXITSTATUS(status));
  }
  w.pid = -1;
  return how;
}

}  // namespace

std::string WorkerPool::LogTail(const std::filesystem::path& log, size_t lines) {
  std::ifstream in(log);
  std::deque<std::string> last;
  for (std::string line; std::getline(in, line);) {
    last.push_back(line);
    if (last.size() > lines) last.pop_front();
  }
  std::string out;
  for (const std::string& l : last) out += "  " + l + "\n";
  return out;
}

bool WorkerPool::Run(const Options& opt, const std::vector<std::string>& jobs, const Done& done) {
  // A worker gone while we write to it must not end this process.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before {};
  ::sigaction(SIGPIPE, &ignore, &before);

  std::deque<size_t> queue;
  for (size_t i = 0; i < jobs.size(); ++i) queue.push_back(i);
  std::vector<int> tries(jobs.size(), 0);
  // Jobs without a final result; putting one back for a retry leaves this unchanged.
  size_t left = jobs.size();
  // Capped at the job count but at least 1: 8 workers asked for 3 jobs gives 3.
  int count = std::max(1, std::min<int>(opt.workers, static_cast<int>(jobs.size())));
  std::vector<Worker> workers(static_cast<size_t>(count));
  int started = 0;
  for (int i = 0; i < count; ++i) {
    workers[static_cast<size_t>(i)].log = opt.logDir / ("worker-" + std::to_string(i) + ".log");
    if (spawn(workers[static_cast<size_t>(i)], opt)) ++started;
  }
  if (started == 0) {
    ::sigaction(SIGPIPE, &before, nullptr);
    return false;
  }

  auto giveNext = [&](Worker& w) {
    while (!queue.empty()) {
      size_t job = queue.front();
      queue.pop_front();
      w.job = static_cast<long>(job);
      ++tries[job];
      if (writeAll(w.toWorker, jobs[job] + "\n")) return;
      // It will be noticed dead when its answers end.
      return;
    }
    closeFd(w.toWorker);  // nothing left: it ends on its own
  };
  for (Worker& w : workers)
    if (w.pid > 0) giveNext(w);

  std::vector<pollfd> fds;
  std::vector<size_t> owner;
  while (left > 0) {
    fds.clear();
    owner.clear();
    for (size_t i = 0; i < workers.size(); ++i)
      if (workers[i].fromWorker >= 0) {
        fds.push_back({workers[i].fromWorker, POLLIN, 0});
        owner.push_back(i);
      }
    if (fds.empty()) break;  // every worker gone and none could be restarted
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[owner[k]];
      char chunk[4096];
      ssize_t n = ::read(w.fromWorker, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        w.buffer.append(chunk, static_cast<size_t>(n));
        // One read can bring half a line or several; an unfinished one stays in the buffer for the
        // next read.
        for (size_t nl; (nl = w.buffer.find('\n')) != std::string::npos;) {
          std::string line = w.buffer.substr(0, nl);
          w.buffer.erase(0, nl + 1);
          if (w.job < 0) continue;  // nothing asked: not an answer
          size_t job = static_cast<size_t>(w.job);
          w.job = -1;
          --left;
          done(job, line, "");
          giveNext(w);
        }
        continue;
      }
      // Its answers ended: it stopped, on a job or after the last one.
      long job = w.job;
      std::string how = reap(w);
      if (job >= 0) {
        size_t j = static_cast<size_t>(job);
        // The count goes up at each hand-out: after a first death it is 1 and the job returns to
        // the front of the queue, after a second it is 2 and the error is reported.
        if (tries[j] < kMaxTries) {
          queue.push_front(j);
        } else {
          --left;
          // The log has to be read before the spawn below, which truncates it.
          done(j, "", how + "\n" + LogTail(w.log));
        }
      }
      // A failed spawn leaves both descriptors at -1, so the slot drops out of polling.
      if (!queue.empty() && spawn(w, opt)) giveNext(w);
    }
  }
  // Whatever is still queued found no worker to ride it.
  for (size_t job : queue) done(job, "", "no worker could be started");
  for (Worker& w : workers)
    if (w.pid > 0) reap(w);
  ::sigaction(SIGPIPE, &before, nullptr);
  return true;
}

}  // namespace rr
