/*
 * Runs the star rating: a star press picks the button to show, and either button stores the rated
 * flag, tells the listeners and closes the page. The flag is written before the listeners run, so
 * one that asks IsRated() already hears yes.
 */
#include "src/rewards/rate_page.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/platform/address_opener.h"
#include "engine/prefs/player_prefs.h"
#include "src/ads/menu_hooks.h"
#include "src/ui/pop_up_motion.h"

namespace rr {

using engine::PlayerPrefs;

int RatePage::RateEvent::Add(RateSuccessCheck listener) {
  // Ids count up from 1, which leaves 0 free to mean "not listening".
  listeners_.emplace_back(next_, std::move(listener));
  return next_++;
}

void RatePage::RateEvent::Remove(int id) {
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void RatePage::RateEvent::Raise() const {
  // Listeners may add or remove themselves while running, which would invalidate a loop over the
  // live vector.
  auto snapshot = listeners_;
  for (const auto& [id, fn] : snapshot)
    if (fn) fn();
}

void RatePage::Awake() {
  instance = this;
  MenuHooks::OpenRatePage = [] {
    if (instance) instance->Open();
  };
  gameObject()->SetActive(false);
}

void RatePage::Open() {
  gameObject()->SetActive(true);
  for (auto& star : FillStars)
    if (star) star->SetActive(false);
  if (ThankYouBtn) ThankYouBtn->SetActive(false);
  if (RateBtn) RateBtn->SetActive(false);
  if (ChooseHint) ChooseHint->SetActive(true);
  PopUpMotion::Decorate(gameObject());
  PopUpMotion::DropIn(PopUp, engine::Vector3::zero());
}

void RatePage::StarClick(int StarCount) {
  if (FillStars.empty()) return;
  // The empty check above matters here: with no stars the upper bound would be 0, below the lower
  // bound 1, which std::clamp does not allow.
  StarCount = std::clamp(StarCount, 1, static_cast<int>(FillStars.size()));
  if (RateBtn) RateBtn->SetActive(false);
  if (ThankYouBtn) ThankYouBtn->SetActive(false);
  if (ChooseHint) ChooseHint->SetActive(false);
  // The row shows the choice made: a lower choice after a higher one puts stars out.
  for (int i = 0; i < static_cast<int>(FillStars.size()); ++i)
    if (FillStars[i]) FillStars[i]->SetActive(i < StarCount);
  // Four stars show the rate button; three still show the thank-you button.
  engine::GameObject* next = StarCount > 3 ? RateBtn.get() : ThankYouBtn.get();
  if (next) next->SetActive(true);
}

void RatePage::ThankYouClick() {
  rated();
  Close();
}

void RatePage::RateClick() {
  PlayerPrefs::SetString(kRatedKey, "true");
  engine::AddressOpener::Open(StoreRatingAddress());
  RateSuccessCallBack.Raise();
  Close();
}

void RatePage::rated() {
  PlayerPrefs::SetString(kRatedKey, "true");
  RateSuccessCallBack.Raise();
}

void RatePage::Close() {
  gameObject()->SetActive(false);
}

bool RatePage::IsRated() {
  // A missing key reads as "false", so a fresh install counts as unrated.
  return PlayerPrefs::GetString(kRatedKey, "false") == "true";
}

std::string RatePage::StoreRatingAddress() {
  return "market://details?id=" + engine::Application::identifier;
}

}  // namespace rr
