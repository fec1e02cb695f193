#include "src/ui/toast_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace rr {

using engine::Tween;

void ToastHandler::Awake() {
  Instance = this;
  // The strip outlives scene loads; its message belongs to the screen that raised it.
  engine::Ref<ToastHandler> self = this;
  sceneLoadedSub_ = engine::SceneManager::AddSceneLoaded([self](const engine::SceneInfo&) {
    if (self) self->gameObject()->SetActive(false);
  });
  gameObject()->SetActive(false);
}

void ToastHandler::OnDestroy() {
  if (sceneLoadedSub_ >= 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedSub_);
  if (Instance.get() == this) Instance = nullptr;
}

void ToastHandler::OnEnable() {
  // A quick grow-in on real time: the toast must read the same in a paused game.
  Tween::Cancel(gameObject());
  transform()->setLocalScale(engine::Vector3::one());
  Tween::ScaleFrom(gameObject(), engine::Vector2(0.6f, 0.6f), 0.25f)
      .setEase(engine::Ease::OutBack)
      .setIgnoreTimeScale();
  StartSequence(hideLater());
}

void ToastHandler::ShowToast(const std::string& msg) {
  if (ToastTxt) ToastTxt->text = msg;
  // Off and on again: the appearance and the hiding time start over for the new text.
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
}

bool ToastHandler::showing() const {
  return gameObject()->activeInHierarchy();
}

engine::Sequence ToastHandler::hideLater() {
  co_await engine::WaitForSecondsRealtime(kShowSeconds);
  gameObject()->SetActive(false);
}

}  // namespace rr
