#pragma once
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "src/shared/ad_enums.h"

namespace rr {

// Shows one menu page at a time (the others sit at zero scale) and tells the ad
// manager which page is up.
class UI_Handler : public engine::Component {
 public:
  static inline engine::Ref<UI_Handler> _instance;

  // Page roots by page number; index 0 and unused numbers may stay empty.
  std::vector<engine::Ref<engine::GameObject>> mg_UIObjs;

  void Awake() override;
  void Start() override;
  void Enable_UIObj(int ID);
  // The Back key leaves a page for the main menu; on the main menu it is the exit
  // dialog's.
  void Update() override;
  int currentPage() const { return current_; }

  // The page kind a page number reports, for the numbers that report one.
  static std::optional<PageType> ReportedPage(int ID);
  // The page the scene opens on: the requested number when that page exists, else 1.
  int StartPage(int requested) const;
  // Whether the main menu is the page on screen.
  static bool MainMenuShowing();

 private:
  bool hasPage(int ID) const;
  int current_ = 0;
};

}  // namespace rr
