#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Text;
}

namespace rr {

using RateSuccessCheck = std::function<void()>;

// Asks for a store rating with a row of stars: more than three lead to the store, fewer
// to a thank-you. Either way the player has rated, and the listeners hear of it.
class RatePage : public engine::Component {
 public:
  // Listeners of "the player has rated", called once each in the order they joined.
  class RateEvent {
   public:
    int Add(RateSuccessCheck listener);
    void Remove(int id);
    // Over the listeners as they were when raised: one that joins or leaves while
    // the event runs changes the next raise, not this one.
    void Raise() const;
    size_t size() const { return listeners_.size(); }

   private:
    std::vector<std::pair<int, RateSuccessCheck>> listeners_;
    int next_ = 1;
  };

  static inline engine::Ref<RatePage> instance;
  static constexpr const char* kRatedKey = "IsRated";

  engine::Ref<engine::GameObject> PopUp;
  std::vector<engine::Ref<engine::GameObject>> FillStars;
  engine::Ref<engine::GameObject> RateBtn;
  engine::Ref<engine::GameObject> ThankYouBtn;
  // Where the rate or thank-you button comes: asks for a star until one is chosen.
  engine::Ref<engine::GameObject> ChooseHint;
  engine::Ref<engine::Text> Desc;
  static RateEvent RateSuccessCallBack;

  void Awake() override;

  void Open();
  void Close();
  // 1 up to the number of stars; numbers outside are brought to the nearest star.
  void StarClick(int StarCount);
  void ThankYouClick();
  void RateClick();

  static bool IsRated();
  // Where the store takes ratings for this game.
  static std::string StoreRatingAddress();

 private:
  void rated();
};

inline RatePage::RateEvent RatePage::RateSuccessCallBack;

}  // namespace rr
