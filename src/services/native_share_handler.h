#pragma once
#include <string>

#include "engine/core/component.h"

namespace rr {

// Opens the share sheet with a line about the game and its store link.
class NativeShareHandler : public engine::Component {
 public:
  static inline engine::Ref<NativeShareHandler> Instance;
  // The store's public web address; the "store.webHost" setting.
  static inline std::string storeHost = "https://play.google.com";
  static constexpr const char* kShareLine = "All New Exciting Game";
  static constexpr const char* kCopiedToast = "Link copied";

  std::string appUrl;

  void Awake() override;
  void NativeShareLink();
  // The store page of the application identifier on `storeHost`.
  static std::string StoreLink();
};

}  // namespace rr
