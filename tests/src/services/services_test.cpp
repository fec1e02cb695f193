#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <set>

#include "engine/services/local_notifications.h"
#include "src/services/facebook_controller.h"
#include "src/services/full_screen_controller.h"
#include "src/services/notification_handler.h"
#include "tests/src/services/services_fixture.h"

namespace {

using engine::LocalNotifications;
using engine::SocialService;

class PlatformServicesTest : public ServicesTest {
 protected:
  static std::string loginLabel() {
    engine::Button* b = findButton("Btn_FBLogin");
    return b ? textOf(b->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
             : "<no login button>";
  }
};

// The settings page's login button: the first press logs in once the service answers,
// asking for the profile and then the e-mail address; the second logs out.
TEST_F(PlatformServicesTest, LoginButtonTwiceLogsInThenOut) {
  launchGame();
  frames(60);
  ASSERT_EQ(activeScene(), "F_Menu");
  ASSERT_TRUE(framesUntil([] { return SocialService::activations() == 1; }));
  press("Btn_Settings");
  frames(40);
  EXPECT_EQ(loginLabel(), "LOG IN");

  press("Btn_FBLogin");
  EXPECT_FALSE(SocialService::IsLoggedIn());  // the answer comes later
  ASSERT_TRUE(framesUntil(SocialService::IsLoggedIn));
  frames(1);
  EXPECT_EQ(loginLabel(), "LOG OUT");
  ASSERT_EQ(SocialService::loginRequests().size(), 1u);
  EXPECT_EQ(SocialService::loginRequests()[0],
            (std::vector<std::string>{"public_profile", "email"}));

  press("Btn_FBLogin");
  EXPECT_FALSE(SocialService::IsLoggedIn());
  EXPECT_EQ(loginLabel(), "LOG IN");
  EXPECT_EQ(SocialService::loginRequests().size(), 1u);
  EXPECT_EQ(SocialService::activations(), 1);
}

// The garage shows its share button once the share service is there; each press shares
// the same title and text.
TEST_F(PlatformServicesTest, GarageShareSharesTheStoreLinkTheSameWayEveryTime) {
  launchGame();
  frames(10);
  rr::LoadingManager::LoadViaLoadingScene("Upgrade");
  seconds(3.0f);
  ASSERT_EQ(activeScene(), "Upgrade");
  frames(60);
  const std::string text =
      "All New Exciting "
      "Game\nhttps://play.google.com/store/apps/details?id=com.harborlane.ringrider";
  for (int i = 0; i < 2; ++i) {
    press("Btn_FB");
    ASSERT_TRUE(engine::ShareSheet::last());
    EXPECT_EQ(engine::ShareSheet::last()->title, "Ring Rider");
    EXPECT_EQ(engine::ShareSheet::last()->text, text);
    EXPECT_FALSE(engine::ShareSheet::last()->copied);  // headless: no clipboard
    engine::ShareSheet::Reset();
  }
}

// How many times the file `name` in `dir` was put in place (written and renamed onto it)
// while `act` ran, as the file system tells it.
template <class F>
int replacementsOf(const std::filesystem::path& dir, const std::string& name, F act) {
  int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd < 0 || inotify_add_watch(fd, dir.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
    ADD_FAILURE() << "inotify: " << std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
  }
  act();
  int count = 0;
  alignas(inotify_event) char buf[8192];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      if (e->len && name == e->name) ++count;
      p += sizeof(inotify_event) + e->len;
    }
  close(fd);
  return count;
}

// Every launch cancels the reminders of the one before and schedules its own fourteen:
// text i with i + 1 days, each message one space before its text. The new schedule
// reaches the file in one write.
TEST_F(PlatformServicesTest, RemindersAreReplacedAtEachLaunch) {
  std::set<int> firstIds;
  std::filesystem::create_directories(LocalNotifications::SchedulePath().parent_path());
  for (int launch = 0; launch < 2; ++launch) {
    SCOPED_TRACE(launch);
    std::int64_t before = LocalNotifications::NowMs();
    EXPECT_EQ(replacementsOf(LocalNotifications::SchedulePath().parent_path(), "reminders.json",
                             [&] { launch == 0 ? launchAlone() : relaunch(); }),
              1);
    std::int64_t after = LocalNotifications::NowMs();
    auto* handler = rr::NotificationHandler::Instance.get();
    ASSERT_TRUE(handler);
    auto all = LocalNotifications::All();
    ASSERT_EQ(all.size(), 14u);
    for (size_t i = 0; i < all.size(); ++i) {
      const auto& n = all[i].notification;
      std::int64_t hours = 24 * static_cast<std::int64_t>(i + 1);
      EXPECT_EQ(n.delayMs, hours * 3600 * 1000);
      EXPECT_GE(all[i].dueMs, before + n.delayMs);
      EXPECT_LE(all[i].dueMs, after + n.delayMs);
      EXPECT_EQ(n.message, " " + handler->Allnotificaiontexts[i]);
      EXPECT_EQ(n.title, "Ring Rider");
      EXPECT_EQ(n.largeIcon, "app_icon");
      EXPECT_EQ(n.ticker, "Ticker");
      EXPECT_EQ(n.smallIconColor, (engine::Color{0, 0.5f, 0, 1}));
      EXPECT_GE(n.id, 0);
      if (launch == 0)
        firstIds.insert(n.id);
      else
        EXPECT_FALSE(firstIds.count(n.id)) << "a reminder of the first launch is still there";
    }
    EXPECT_EQ(LocalNotifications::Pending(after).size(), 14u);
  }
}

// Full screen one second into the first launch, even when the first scene gives way to
// the menu at once (as it does when the configuration turns the menu ad off); never
// again after that.
TEST_F(PlatformServicesTest, FullScreenIsSwitchedOnceInTheInstallationsLife) {
  launchGame(false);
  EXPECT_FALSE(engine::Screen::fullScreen());
  engine::SceneManager::LoadScene("F_Menu");
  seconds(0.9f);
  EXPECT_EQ(activeScene(), "F_Menu");
  EXPECT_FALSE(engine::Screen::fullScreen());
  seconds(0.2f);
  EXPECT_TRUE(engine::Screen::fullScreen());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(rr::FullScreenController::kEnableFullScreen, 0), 1);

  engine::Screen::setFullScreen(false);  // the player went back to a window
  relaunch(false);
  seconds(2.0f);
  EXPECT_FALSE(engine::Screen::fullScreen());
}

}  // namespace
