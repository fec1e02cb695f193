/*
 * Checks which addresses may leave the program and how they are handed to the system's opener. One
 * test runs headless, where an accepted address is only recorded; the other forces real launches
 * of a small script that logs its arguments. Both rely on the fixture to start with fresh
 * settings, zeroed records and a private temporary directory.
 */
#include "engine/platform/address_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class AddressOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Application::isHeadless = true;
    Settings::clear();
    AddressOpener::DefineSettings();
    AddressOpener::reset();
    // mkdtemp replaces the X's in place, so it needs a writable string, and pattern then holds the
    // real directory name.
    std::string pattern = (fs::temp_directory_path() / "rr-opener-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    AddressOpener::reset();
    Settings::clear();
    Log::setEcho(true);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot break out of
    // TearDown.
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(AddressOpenerTest, OpensWebAndStoreAddressesOnlyAndRecordsThemHeadless) {
  struct Case {
    const char* address;
    bool allowed;
  };
  const Case cases[] = {
      {"https://example.com/games", true},
      {"http://example.com", true},
      {"HTTPS://example.com/a?b=c#d", true},
      {"market://details?id=com.harborlane.ringrider", true},
      {"market://search?q=pub:Harborlane", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"/usr/bin/xterm", false},
      {"-e/bin/sh", false},
      {"https:", false},
      {"https:///no-host", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nsecond", false},
      {"market://launch?id=x", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    AddressOpener::Result r = AddressOpener::Open(c.address);
    if (c.allowed) {
      EXPECT_EQ(r, AddressOpener::Result::Recorded);  // headless: no program starts
      // Compared with the text as given: the scheme matches in any case, but HTTPS is not
      // rewritten to lower case.
      EXPECT_EQ(AddressOpener::lastOpened(), c.address);
    } else {
      EXPECT_EQ(r, AddressOpener::Result::Refused);
      EXPECT_EQ(AddressOpener::lastRefused(), c.address);
      // A refusal must leave the last opened address as it was.
      EXPECT_NE(AddressOpener::lastOpened(), c.address);
    }
  }
  // One for each allowed row; this counts from zero because SetUp resets the opener.
  EXPECT_EQ(AddressOpener::openedCount(), 5);
}

TEST_F(AddressOpenerTest, StartsTheOpenerWithTheAddressAsOneArgumentAndNoShell) {
  // A stand-in for the desktop's opener that writes down the arguments it got.
  fs::path opener = dir_ / "opener";
  {
    // The inner block closes the stream before the launch; Linux will not execute a file that is
    // still open for writing.
    std::ofstream f(opener);
    f << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n";
  }
  // A newly written file has no execute permission.
  fs::permissions(opener, fs::perms::owner_all);
  ASSERT_TRUE(Settings::setString("platform.addressOpener", opener.string()));
  // Overrides the headless default, which would only record the address.
  ASSERT_TRUE(Settings::setString("platform.launchAddresses", "always"));

  fs::path marker = dir_ / "pwned";
  // ${IFS} stands in for spaces, since an address with a real space is refused before any launch.
  // Each of the three forms would create the marker if a shell expanded it.
  std::string address = "https://example.com/?a=$(touch${IFS}" + marker.string() +
                        ")&b=`touch${IFS}" + marker.string() + "`;touch${IFS}" + marker.string() +
                        "|true&&true";
  ASSERT_EQ(AddressOpener::Open(address), AddressOpener::Result::Launched);
  // Open returns without waiting for the script, so its output can be read only after this.
  AddressOpener::WaitForLaunches();

  std::ifstream in(dir_ / "opener.args");
  std::stringstream got;
  got << in.rdbuf();
  // The script prints one line per argument, so a split address would give several lines and an
  // expanded one a different text.
  EXPECT_EQ(got.str(), address + "\n");
  EXPECT_FALSE(fs::exists(marker));

  ASSERT_TRUE(Settings::setString("platform.addressOpener", (dir_ / "missing").string()));
  EXPECT_EQ(AddressOpener::Open("https://example.com"), AddressOpener::Result::LaunchFailed);
}

}  // namespace
}  // namespace engine
