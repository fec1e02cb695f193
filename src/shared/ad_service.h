#pragma once
#include <string>

#include "src/shared/ad_enums.h"
#include "src/shared/provided.h"

namespace rr {

// What the folders below the ad framework ask of it: page and action reports, a toast, the
// publisher's page of more games. The ad manager provides it while it lives; without it the
// game plays the same.
class AdService : public Provided<AdService> {
 public:
  virtual ~AdService() = default;

  virtual void RunActions(PageType CurrentPage, int LvlNo, int score) = 0;
  virtual void RunActions(Actiontype CurrentAction, int LvlNo, int score) = 0;
  virtual void ShowToast(const std::string& msg) = 0;
  virtual void ShowMoreGames() = 0;
};

}  // namespace rr
