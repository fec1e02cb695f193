#include "src/game/revive_page.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/in_game_ui_handler.h"

namespace rr {

void RevivePage::Awake() {
  // A countdown left running by an earlier scene is not this page's.
  IsRevive = false;
  temptimer = time;
}

void RevivePage::Start() {
  temptimer = time;
}

void RevivePage::Update() {
  if (!IsRevive) return;
  if (videoShowing && videoShowing()) return;
  temptimer -= engine::Time::deltaTime;
  // A page set to no time at all counts as run out.
  float left = time > 0.0f ? std::clamp(temptimer / time, 0.0f, 1.0f) : 0.0f;
  if (ReviveImage) ReviveImage->fillAmount = left;
  if (Text_Count)
    Text_Count->text = std::to_string(static_cast<int>(std::ceil(std::max(temptimer, 0.0f))));
  if (temptimer <= 0.0f || time <= 0.0f) {
    if (InGameUIHandler::_instance)
      InGameUIHandler::_instance->OnBtnClick("Btn_ReviveCancel");
    else
      IsRevive = false;
  }
}

}  // namespace rr
