/*
 * Fills a fresh temporary folder with different kinds of filesystem entries and checks which ones
 * RegularFile opens and how it words each refusal. Every entry in the table goes through both the
 * constructor, which exposes missing() and reason(), and the static Read, which returns the text
 * or fills an error string. The size limit is tested on its own, on both sides of the boundary.
 */
#include "engine/core/regular_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using engine::RegularFile;
namespace fs = std::filesystem;

namespace {

class RegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and dir is
    // taken from it only afterwards.
    std::string pattern = (fs::temp_directory_path() / "rr-regular-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failed cleanup there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

// What a player may leave in place of a data file: each is refused at once (a FIFO
// with no writer would hold open() for ever) with the file's name and what it is.
TEST_F(RegularFileTest, OnlyARegularFileIsOpenedAndEveryOtherKindIsNamed) {
  std::ofstream(dir / "level.json") << "{\"level\": 1}";
  std::ofstream(dir / "empty.json");
  fs::create_directory(dir / "folder.json");
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string sockPath = (dir / "socket.json").string();
  // sun_path is a fixed array. The strict comparison leaves room for the terminating zero that
  // strcpy writes, so a long temporary path ends the test here.
  ASSERT_LT(sockPath.size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, sockPath.c_str());
  // Binding is what creates the socket's entry in the folder; nothing has to listen on it.
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  fs::create_symlink(dir / "level.json", dir / "link.json");

  struct Case {
    fs::path path;
    // missing is true only for the absent file: the other refused entries exist but are of the
    // wrong kind.
    bool opens, missing;
    std::string text, reason;
  } cases[] = {
      {dir / "level.json", true, false, "{\"level\": 1}", ""},
      {dir / "empty.json", true, false, "", ""},
      {dir / "link.json", true, false, "{\"level\": 1}", ""},
      {dir / "absent.json", false, true, "", "no such file"},
      {dir / "folder.json", false, false, "", "a folder, not a file"},
      {dir / "fifo.json", false, false, "", "a FIFO, not a file"},
      {dir / "socket.json", false, false, "", "a socket, not a file"},
      {"/dev/null", false, false, "", "a device, not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    RegularFile f(c.path);
    EXPECT_EQ(static_cast<bool>(f), c.opens) << f.error();
    EXPECT_EQ(f.missing(), c.missing);
    std::string error;
    std::optional<std::string> text = RegularFile::Read(c.path, error);
    ASSERT_EQ(text.has_value(), c.opens) << error;
    if (c.opens) {
      EXPECT_EQ(*text, c.text);
      EXPECT_EQ(f.size(), c.text.size());
      EXPECT_TRUE(error.empty());
    } else {
      EXPECT_NE(f.reason().find(c.reason), std::string::npos) << f.reason();
      // "fifo.json: a FIFO, not a file (/tmp/.../fifo.json)"
      EXPECT_EQ(error.rfind(c.path.filename().string() + ": ", 0), 0u) << error;
      EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
  close(sock);
}

TEST_F(RegularFileTest, AFileOverTheLimitIsRefusedNotRead) {
  // 5000 bytes fail a limit of 4999 and pass one of 5000, so the limit itself is still allowed.
  std::ofstream(dir / "big.bin") << std::string(5000, 'x');
  std::string error;
  EXPECT_FALSE(RegularFile::Read(dir / "big.bin", error, 4999));
  EXPECT_NE(error.find("big.bin: larger than 4999 bytes"), std::string::npos) << error;
  std::optional<std::string> whole = RegularFile::Read(dir / "big.bin", error, 5000);
  ASSERT_TRUE(whole) << error;
  EXPECT_EQ(whole->size(), 5000u);
}

}  // namespace
