#include "engine/services/event_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::EventLog;

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = FreshTestFolder("rr-eventlog");
    engine::Log::setEcho(false);
    sink_ = engine::Log::addSink([this](engine::LogLevel level, const std::string&) {
      if (level == engine::LogLevel::Error) ++errors_;
    });
  }
  void TearDown() override {
    engine::Log::removeSink(sink_);
    engine::Log::setEcho(true);
    fs::remove_all(dir_);
  }
  static std::vector<std::string> lines(const fs::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  fs::path dir_;
  int sink_ = 0;
  int errors_ = 0;
};

// Ten-byte lines under a 35-byte cap: three lines a file, three files at most, the
// newest lines always kept and nothing ever over the cap.
TEST_F(EventLogTest, RotatesAtTheCapAndKeepsTheNewestFiles) {
  EventLog log({dir_ / "events.jsonl", 35, 3});
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(log.Append("line " + std::to_string(100 + i)));
  EXPECT_EQ(lines(log.RotatedPath(0)), (std::vector<std::string>{"line 118", "line 119"}));
  EXPECT_EQ(lines(log.RotatedPath(1)),
            (std::vector<std::string>{"line 115", "line 116", "line 117"}));
  EXPECT_EQ(lines(log.RotatedPath(2)),
            (std::vector<std::string>{"line 112", "line 113", "line 114"}));
  EXPECT_FALSE(fs::exists(log.RotatedPath(3)));
  for (int n = 0; n < 3; ++n) EXPECT_LE(fs::file_size(log.RotatedPath(n)), 35u);
  EXPECT_EQ(log.RotatedPath(1).filename(), "events.1.jsonl");
}

// A log that cannot be written loses its lines with one error, not one per line, and
// writes again once the obstacle is gone. A log reopened later appends.
TEST_F(EventLogTest, UnwritableLogLosesLinesWithOneErrorAndRecovers) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "blocked") << "a file where the log's folder should be";
  EventLog log({dir_ / "blocked" / "events.jsonl", 1024, 3});
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(log.Append("lost"));
  EXPECT_EQ(errors_, 1);

  fs::remove(dir_ / "blocked");
  EXPECT_TRUE(log.Append("kept"));
  log.Close();
  EventLog again({dir_ / "blocked" / "events.jsonl", 1024, 3});
  EXPECT_TRUE(again.Append("more"));
  EXPECT_EQ(lines(again.RotatedPath(0)), (std::vector<std::string>{"kept", "more"}));
  EXPECT_EQ(errors_, 1);
}

// A full disk: every write fails, one error says so.
TEST_F(EventLogTest, FullDiskLosesLinesWithOneError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EventLog log({"/dev/full", 1u << 30, 3});  // never large enough to rotate
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(log.Append("lost"));
  EXPECT_EQ(errors_, 1);
}

}  // namespace
