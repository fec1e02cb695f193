/*
 * Exercises a static key-value store that works in memory and, once opened on a folder, also in an
 * SQLite file there. After plain use come the failures: writers that are killed or hit a file size
 * limit, damaged files, and files or folders that permissions close off. Tests close the store
 * before they fork, since an SQLite connection must not be carried into a child, and open it again
 * to learn what reached the file. A child reports by exit code or pipe, because a check that fails
 * inside it would not be counted in the parent. The fixture gathers error lines, as their number
 * is part of what is checked.
 */
#include "engine/prefs/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rr-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    // Not created here, since Open is expected to make it.
    dir_ = root_ / "data";
    Log::setEcho(false);
    sink_ = Log::addSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors_.push_back(line);
    });
  }
  void TearDown() override {
    // The store outlives the fixture, so without this the next test would start with this one's
    // keys and an open file in a deleted folder.
    PlayerPrefs::Close();
    Log::removeSink(sink_);
    Log::setEcho(true);
    std::error_code ec;
    // Some tests take rights away from files and folders; remove_all needs them back to empty a
    // folder.
    for (auto& entry : fs::recursive_directory_iterator(root_, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  fs::path file() const { return dir_ / "prefs.sqlite"; }
  // Lists the damaged files that were set aside. A journal kept beside one is left out, so it is
  // not counted as a second copy. dir_ must exist, or the iterator throws.
  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0 &&
          entry.path().string().find("-journal") == std::string::npos)
        out.push_back(entry.path());
    return out;
  }

  fs::path root_, dir_;
  std::vector<std::string> errors_;
  int sink_ = 0;
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content and creates the file if needed, but not its folder.
void writeAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Tells -0 from 0, which == calls equal. It would also tell one NaN from another, so NaN is tested
// with isnan instead.
bool sameBits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(PlayerPrefsTest, WorksInMemoryUntilOpened) {
  EXPECT_FALSE(PlayerPrefs::persistent());
  EXPECT_TRUE(PlayerPrefs::path().empty());
  PlayerPrefs::SetInt("coins", 42);
  PlayerPrefs::SetFloat("volume", 0.5f);
  // All digits, yet stored as a string: reading it with GetInt below gives the default, so no
  // conversion takes place.
  PlayerPrefs::SetString("bikes", "1000000000");
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 42);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("bikes"), "1000000000");

  // Another type, or no key at all, reads as the default.
  EXPECT_EQ(PlayerPrefs::GetInt("bikes", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("volume", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

  PlayerPrefs::SetString("coins", "many");  // a set replaces the type too
  EXPECT_EQ(PlayerPrefs::GetInt("coins", 7), 7);
  PlayerPrefs::DeleteKey("coins");
  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  EXPECT_TRUE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));

  PlayerPrefs::SetInt("left over", 1);
  // Without a file behind it, closing forgets everything that was set.
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("left over"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, ValuesOfAnyContentSurviveReopenExactly) {
  // The quotes and semicolons would break SQL that was pasted together from text, while ?1 and
  // :name look like SQLite's own parameters. The empty key and the empty value are both valid, and
  // the long value of over 100 KB cannot fit on a single database page.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"quote's \"double\"", "it's \"quoted\" ''"},
      {"'; DROP TABLE prefs; --", "Robert'); DROP TABLE prefs;--"},
      {"semi;colon", ";;;"},
      {"unicode ключ 鍵 🏍", "Ünïcødé — ✓ 日本語 🏁"},
      {"", "empty key"},
      {"empty value", ""},
      {"control", "line\nbreak\ttab\r\\backslash\\ %_ ?1 :name"},
      {"long", std::string(100 * 1024, 'x') + "end"},
  };
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN};
  // Covers the ends of the range, the smallest subnormal, both infinities, the sign of zero and
  // NaN. SQLite turns a NaN bound as a floating-point value into NULL, so that one is the easiest
  // to lose.
  const std::vector<float> floats = {0.1f,     -0.0f,       FLT_MIN,  FLT_TRUE_MIN, FLT_MAX,
                                     -FLT_MAX, 3.14159265f, INFINITY, -INFINITY,    NAN};

  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::path(), file());
  for (auto& [key, value] : strings) PlayerPrefs::SetString(key, value);
  for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i)
    PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
  PlayerPrefs::SetInt("retyped", 5);
  // The later type must win in the file too: after reopening, the key reads as 1.5 and no longer
  // as an int.
  PlayerPrefs::SetFloat("retyped", 1.5f);
  PlayerPrefs::SetInt("deleted", 1);
  PlayerPrefs::DeleteKey("deleted");

  // Closing drops what is in memory, so the reads after the reopen come from the file.
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  // The default "?" keeps a lost key from passing for the stored empty value.
  for (auto& [key, value] : strings) EXPECT_EQ(PlayerPrefs::GetString(key, "?"), value) << key;
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(PlayerPrefs::GetInt("int" + std::to_string(i)), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) {
    // The default is not among the test values, so a lost key cannot pass, not even for NaN.
    float got = PlayerPrefs::GetFloat("float" + std::to_string(i), 12345.0f);
    if (std::isnan(floats[i]))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_TRUE(sameBits(got, floats[i])) << floats[i] << " read back as " << got;
  }
  EXPECT_EQ(PlayerPrefs::GetFloat("retyped"), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("retyped", -1), -1);
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_FALSE(PlayerPrefs::HasKey("int0"));
  EXPECT_FALSE(PlayerPrefs::HasKey(""));
  EXPECT_TRUE(errors_.empty());
}

// A writer that is killed at a random moment must keep every write it had returned from.
TEST_F(PlayerPrefsTest, KilledWriterLosesNothingItReported) {
  // The rounds share one file, so each also opens what earlier killed writers left. The prefix
  // keeps their keys apart, and the kill comes later each time: after report 15, 26, 37 and 48.
  for (int round = 0; round < 4; ++round) {
    PlayerPrefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string prefix = "r" + std::to_string(round) + ".";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves by _exit or a signal and so does not return into gtest or run TearDown,
    // which would delete the folder the parent still needs.
    if (pid == 0) {
      close(fds[0]);
      if (!PlayerPrefs::Open(dir_)) _exit(2);
      for (int i = 0; i < 1000000; ++i) {
        PlayerPrefs::SetInt(prefix + "count", i);
        PlayerPrefs::SetString(prefix + std::to_string(i), "value " + std::to_string(i));
        // Sent after both sets have returned, so a number in the pipe means that everything up to
        // it was reported as written.
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
      }
      _exit(0);
    }
    // While the parent holds a write end itself, its read loop would not see the end of the pipe
    // when the child dies.
    close(fds[1]);
    int last = -1, value;
    const int killAfter = 15 + round * 11;
    // Goes on reading after the kill: reports already in the pipe count as well, so last can end
    // up above killAfter.
    while (read(fds[0], &value, sizeof value) == sizeof value) {
      last = value;
      if (last == killAfter) kill(pid, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A normal exit means that the writer could not open the store (2), could not write to the
    // pipe (3), or ran through its whole loop (0).
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;
    ASSERT_GE(last, killAfter);

    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // The one set after the last report may or may not have landed; none before it is lost.
    EXPECT_GE(PlayerPrefs::GetInt(prefix + "count", -1), last);
    for (int i = 0; i <= last; ++i)
      ASSERT_EQ(PlayerPrefs::GetString(prefix + std::to_string(i)), "value " + std::to_string(i))
          << "round " << round << " lost write " << i << " of " << last;
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A batch reaches the file whole: a writer killed anywhere inside it, a nested batch
// included, leaves none of its writes behind; once the outermost batch ends, all of them.
TEST_F(PlayerPrefsTest, BatchIsStoredWholeOrNotAtAll) {
  // Where the child dies. Only at AfterBatch has the outermost batch ended, so coins reads 290
  // there and 100 at the other two.
  enum Stage { InBatch, AfterNestedBatch, AfterBatch };
  for (Stage killAt : {InBatch, AfterNestedBatch, AfterBatch}) {
    SCOPED_TRACE(killAt);
    PlayerPrefs::Close();
    fs::remove_all(dir_);
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    // Gives the batch something to change and something to delete; it also adds keys, so all three
    // kinds of write have to be undone together.
    PlayerPrefs::SetInt("coins", 100);
    PlayerPrefs::SetString("old", "x");
    PlayerPrefs::Close();

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (!PlayerPrefs::Open(dir_)) _exit(2);
      {
        // The batch ends when this object goes out of scope, which is why it has a block of its
        // own.
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("unlocked", 2);
        PlayerPrefs::SetInt("coins", PlayerPrefs::GetInt("coins") + 190);
        if (PlayerPrefs::GetInt("coins") != 290) _exit(3);  // reads see the batch at once
        if (killAt == InBatch) raise(SIGKILL);
        {
          PlayerPrefs::Batch inner;
          PlayerPrefs::SetFloat("best", 20.5f);
          PlayerPrefs::DeleteKey("old");
        }
        // The inner batch has ended but the outer one is still open, so neither "best" nor the
        // removal of "old" may be in the file yet.
        if (killAt == AfterNestedBatch) raise(SIGKILL);
      }
      // No Close comes first, so the end of the batch alone must have stored it.
      raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // If the killed child left a journal behind, SQLite uses it to roll the file back when it is
    // next read.
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    const bool stored = killAt == AfterBatch;
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), stored ? 290 : 100);
    EXPECT_EQ(PlayerPrefs::HasKey("unlocked"), stored);
    EXPECT_EQ(PlayerPrefs::GetFloat("best"), stored ? 20.5f : 0.0f);
    EXPECT_EQ(PlayerPrefs::HasKey("old"), !stored);
  }
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// A batch the file cannot take (a full disk, here a file size limit, met halfway through
// it: the big value does not fit the page cache) is stored not at all, with one error;
// play goes on with it in memory, and the next write is stored.
TEST_F(PlayerPrefsTest, BatchThatCannotBeStoredLeavesNoPartOfItInTheFile) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("coins", 100);
  PlayerPrefs::Close();

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The limit is set in a child because it applies to the whole process, and an ordinary user
  // cannot raise the hard limit again.
  if (pid == 0) {
    if (!PlayerPrefs::Open(dir_)) _exit(2);
    // After the fork this is the child's own copy, so the parent learns of its errors only through
    // the exit code.
    errors_.clear();
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    {
      PlayerPrefs::Batch batch;
      PlayerPrefs::SetInt("coins", 290);
      // 4 MiB, 64 times the limit of 65536 bytes.
      PlayerPrefs::SetString("big", std::string(4 << 20, 'g'));
      PlayerPrefs::SetInt("unlocked", 2);
    }
    if (errors_.size() != 1) _exit(4);
    if (PlayerPrefs::GetInt("coins") != 290 || !PlayerPrefs::HasKey("big")) _exit(5);
    // Has to be stored without a second error, so the failed batch must not leave a transaction
    // open behind it.
    PlayerPrefs::SetInt("after", 1);
    _exit(errors_.size() == 1 ? 0 : 6);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  // The code names the step that failed: 4 for the number of errors, 5 for values lost from
  // memory, 6 for an error on the later write.
  ASSERT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  // The child had 290 in memory, but the later write to "after" must not have carried it into the
  // file.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 100);
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  EXPECT_FALSE(PlayerPrefs::HasKey("unlocked"));
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
}

// SQLite's file change counter (header bytes 24..27): it moves with every commit.
uint32_t commits(const fs::path& p) {
  const std::string bytes = readAll(p);
  // Too short to hold the counter, as an empty file is.
  if (bytes.size() < 28) return 0;
  uint32_t n = 0;
  // The counter is stored with its highest byte first: 00 00 01 02 gives 258. The cast matters for
  // bytes from 0x80 up, which a signed char would turn negative and spread over the higher bits.
  for (int i = 24; i < 28; ++i) n = n << 8 | static_cast<unsigned char>(bytes[i]);
  return n;
}

// Opening a store, and writing what it holds already, commits nothing; a value that
// differs only in its bits (-0 for 0) is written; after a failed batch the file may lack
// what memory holds, so the same value is written again and reaches the file.
TEST_F(PlayerPrefsTest, OnlyWhatTheFileLacksIsWritten) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("coins", 100);
  PlayerPrefs::SetString("bikes", "1000000000");
  PlayerPrefs::SetFloat("volume", 0.0f);
  PlayerPrefs::Close();
  // Read after Close, so the commits of the setup are all counted.
  const uint32_t stored = commits(file());
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("coins", 100);
  PlayerPrefs::SetString("bikes", "1000000000");
  PlayerPrefs::SetFloat("volume", 0.0f);
  PlayerPrefs::DeleteKey("absent");
  EXPECT_EQ(commits(file()), stored);
  // A journal left here would show that a write had been started even though nothing was
  // committed.
  EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-journal"));
  PlayerPrefs::SetFloat("volume", -0.0f);
  // -0 == 0 holds, so a store that compared by value would skip this write; exactly one commit is
  // expected.
  EXPECT_EQ(commits(file()), stored + 1);
  PlayerPrefs::Close();

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (!PlayerPrefs::Open(dir_)) _exit(2);
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
    {
      PlayerPrefs::Batch batch;
      PlayerPrefs::SetInt("coins", 290);
      PlayerPrefs::SetString("big", std::string(4 << 20, 'g'));
    }
    PlayerPrefs::DeleteKey("big");
    PlayerPrefs::SetInt("coins", 290);  // what memory holds, not the file
    _exit(PlayerPrefs::GetInt("coins") == 290 ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  // The file held 100 and the child's batch failed, so 290 can only come from the single set that
  // followed it. Skipping that set as unchanged in memory would leave 100 here.
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 290);
  // The default 1.0f has no sign bit, so a lost key would fail here.
  EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("volume", 1.0f)));
}

// Each case damages the file in its own way; every one must keep the old bytes and start
// fresh, with a line naming the file.
TEST_F(PlayerPrefsTest, DamagedFileIsKeptAsideAndPlayStartsFresh) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> damage;
    // False for the folder, which has no bytes of its own to compare.
    bool keepsBytes;
  };
  // Builds a healthy store to damage. 300 values of 500 bytes make 150,000 bytes, well over the
  // three pages of 4096 that the next case asks for. An ASSERT in a lambda leaves only the lambda,
  // not the test.
  auto makeRealFile = [this] {
    ASSERT_TRUE(PlayerPrefs::Open(dir_));
    for (int i = 0; i < 300; ++i)
      PlayerPrefs::SetString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
    PlayerPrefs::Close();
  };
  const std::vector<Case> cases = {
      {"garbage", [](const fs::path& f) { writeAll(f, std::string(5000, '\x5a') + "junk"); }, true},
      {"trashed page",
       [&](const fs::path& f) {
         makeRealFile();
         std::string bytes = readAll(f);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites bytes 4096 to 12287 and leaves the start of the file alone, so the SQLite
         // header still looks right and the damage shows only when more is read.
         std::memset(bytes.data() + 4096, 0xA5, 2 * 4096);
         writeAll(f, bytes);
       },
       true},
      {"folder in its place", [](const fs::path& f) { fs::create_directories(f / "x"); }, false},
      {"foreign table",
       [&](const fs::path& f) {
         makeRealFile();
         std::string bytes = readAll(f);
         // Same length, so the page layout holds: the table no longer has our columns.
         size_t at = bytes.find("key TEXT PRIMARY KEY");
         ASSERT_NE(at, std::string::npos);
         // Only the column name in the stored table definition changes, from key to kex. It is
         // still an SQLite file, but a query for the column key no longer works on it.
         std::memcpy(bytes.data() + at, "kex", 3);
         writeAll(f, bytes);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::Close();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.damage(file());
    // Read before Open, which moves the damaged file away.
    const std::string before = c.keepsBytes ? readAll(file()) : "";
    errors_.clear();

    EXPECT_TRUE(PlayerPrefs::Open(dir_));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find(file().string()), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[0].find("corrupt"), std::string::npos) << errors_[0];
    std::vector<fs::path> aside = asideFiles();
    // Exactly one copy, and the error line must name it, so a player can find the old data.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(errors_[0].find(aside[0].string()), std::string::npos) << errors_[0];
    if (c.keepsBytes) {
      EXPECT_EQ(readAll(aside[0]), before);
    }
    // makeRealFile stores this key, so finding it would mean that damaged data had been taken
    // over.
    EXPECT_FALSE(PlayerPrefs::HasKey("key1"));

    PlayerPrefs::SetInt("fresh", 3);
    PlayerPrefs::Close();
    EXPECT_TRUE(PlayerPrefs::Open(dir_));
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 3);
    // Still the one error from the first Open: the fresh store opens without complaint.
    EXPECT_EQ(errors_.size(), 1u);
  }

  // A second damaged file in the same second gets a name of its own.
  PlayerPrefs::Close();
  writeAll(file(), "first");
  PlayerPrefs::Open(dir_);
  PlayerPrefs::Close();
  // Overwrites the fresh store that the Open above has just made.
  writeAll(file(), "second");
  PlayerPrefs::Open(dir_);
  std::vector<std::string> kept;
  for (const fs::path& p : asideFiles()) kept.push_back(readAll(p));
  // Looked up by content and not by number, because the copy from the last case of the loop is
  // still in the folder.
  EXPECT_NE(std::find(kept.begin(), kept.end(), "first"), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), "second"), kept.end());
}

TEST_F(PlayerPrefsTest, FolderThatCannotBeCreatedMeansPlayInMemory) {
  // A plain file in the middle of the path stops even root from creating the folder, so this case
  // needs no change of user.
  writeAll(root_ / "plain-file", "x");
  EXPECT_FALSE(PlayerPrefs::Open(root_ / "plain-file" / "data"));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find("plain-file"), std::string::npos) << errors_[0];
  EXPECT_FALSE(PlayerPrefs::persistent());
  PlayerPrefs::SetInt("coins", 9);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
  EXPECT_EQ(errors_.size(), 1u);  // no error per write
}

// Permission cases need a user whom permissions stop; as root the check runs in a child
// that drops to "nobody". Returns the child's failure text, or "skip".
std::string runAsUnprivileged(const std::function<std::string()>& body) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    std::string result;
    // The group goes first: once the user is no longer root, setgid would be refused.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
      result = "skip";
    else
      result = body();
    // An empty result writes zero bytes and returns 0, which is not a failure.
    if (write(fds[1], result.data(), result.size()) < 0) _exit(2);
    _exit(0);
  }
  close(fds[1]);
  std::string result;
  char buf[512];
  // Runs until the child closes its end, and before waitpid, so a child with a long text cannot
  // block on a full pipe while the parent waits for it.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child that crashed may have sent no text, which would otherwise read as success.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child crashed";
  return result;
}

TEST_F(PlayerPrefsTest, ReadOnlyFolderKeepsWhatItHasAndPlaysInMemory) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("coins", 250);
  PlayerPrefs::Close();
  fs::create_directories(root_ / "empty");
  // mkdtemp creates the folder for its owner alone, so the unprivileged child could not even pass
  // through it.
  fs::permissions(root_, fs::perms(0755));
  // Files in here can be read but none can be created. SQLite puts its journal beside the
  // database, so write access to the file alone is not enough.
  fs::permissions(dir_, fs::perms(0555));
  fs::permissions(root_ / "empty", fs::perms(0555));
  fs::permissions(file(), fs::perms(0666));  // the file could be written, its folder cannot
  const std::string before = readAll(file());

  std::string result = runAsUnprivileged([&]() -> std::string {
    errors_.clear();
    if (PlayerPrefs::Open(dir_)) return "opened a folder it cannot write";
    if (errors_.size() != 1 || errors_[0].find(file().string()) == std::string::npos)
      return "no error naming the file";
    // Open returned false, yet the saved values must have been read into memory.
    if (PlayerPrefs::GetInt("coins") != 250) return "lost the saved coins";
    PlayerPrefs::SetInt("coins", 300);
    if (PlayerPrefs::GetInt("coins") != 300) return "in-memory write lost";

    errors_.clear();
    if (PlayerPrefs::Open(root_ / "empty")) return "opened an empty read-only folder";
    if (errors_.size() != 1) return "no error for the empty read-only folder";
    PlayerPrefs::SetString("name", "rider");
    if (PlayerPrefs::GetString("name") != "rider") return "in-memory write lost";
    if (fs::exists(root_ / "empty" / "prefs.sqlite")) return "created a file";
    return "";
  });
  if (result == "skip") GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(result, "");
  // The write of 300 stayed in the child's memory, and a folder that cannot be written is not
  // treated as a damaged file.
  EXPECT_EQ(readAll(file()), before);
  EXPECT_TRUE(asideFiles().empty());
}

// A store the player may not read says nothing about its contents: it stays as it is
// (no fresh store over it), play goes on in memory, and one error says so.
TEST_F(PlayerPrefsTest, UnreadableFileIsLeftAloneAndPlayGoesOnInMemory) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  PlayerPrefs::SetInt("coins", 250);
  PlayerPrefs::Close();
  const std::string before = readAll(file());
  fs::permissions(root_, fs::perms(0755));
  // Open to everyone, so the child could rename the file or put a new one in its place; that it
  // does not is the store's own doing.
  fs::permissions(dir_, fs::perms(0777));
  // Stops the owner as well, but not root, hence the change of user below.
  fs::permissions(file(), fs::perms::none);

  std::string result = runAsUnprivileged([&]() -> std::string {
    errors_.clear();
    if (PlayerPrefs::Open(dir_)) return "opened a file it cannot read";
    if (errors_.size() != 1 || errors_[0].find(file().string()) == std::string::npos)
      return "no error naming the file";
    if (PlayerPrefs::persistent()) return "saves somewhere";
    PlayerPrefs::SetInt("coins", 5);
    if (PlayerPrefs::GetInt("coins") != 5) return "in-memory write lost";
    if (errors_.size() != 1) return "an error per write";
    return "";
  });
  if (result == "skip") GTEST_SKIP() << "cannot drop root privileges here";
  EXPECT_EQ(result, "");
  EXPECT_TRUE(asideFiles().empty());
  // Rights must come back before the parent compares the bytes, as it may not be running as root.
  fs::permissions(file(), fs::perms(0644));
  EXPECT_EQ(readAll(file()), before);
  ASSERT_TRUE(PlayerPrefs::Open(dir_));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
}

// An empty or relative XDG_DATA_HOME counts as unset, and the path then falls back to .local/share
// under HOME.
TEST(PlayerPrefsDataDir, FollowsXdgRule) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/xdg/data/ringrider"},
      {nullptr, "/home/rider/.local/share/ringrider"},
      {"", "/home/rider/.local/share/ringrider"},
      {"relative/path", "/home/rider/.local/share/ringrider"},
  };
  // Copies the value, since setenv may invalidate the pointer from getenv, and keeps unset apart
  // from empty so that restore can bring back either.
  auto saved = [](const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    v ? setenv(name, v->c_str(), 1) : unsetenv(name);
  };
  auto home = saved("HOME"), xdg = saved("XDG_DATA_HOME");
  // Fixed, so the fallback paths do not depend on who runs the test.
  setenv("HOME", "/home/rider", 1);
  for (const Case& c : cases) {
    c.xdg ? setenv("XDG_DATA_HOME", c.xdg, 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PlayerPrefs::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "unset");
  }
  restore("HOME", home);
  restore("XDG_DATA_HOME", xdg);
}

}  // namespace
}  // namespace engine
