#include "src/services/native_share_handler.h"

#include "engine/core/application.h"
#include "engine/services/share_sheet.h"
#include "src/shared/ad_service.h"

namespace rr {

void NativeShareHandler::Awake() {
  Instance = this;
}

std::string NativeShareHandler::StoreLink() {
  std::string host = storeHost;
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + "/store/apps/details?id=" + engine::Application::identifier;
}

void NativeShareHandler::NativeShareLink() {
  appUrl = StoreLink();
  std::string text = std::string(kShareLine) + "\n" + appUrl;
  // Only a share that reached the clipboard says so; headless it went to the log.
  if (!engine::ShareSheet::Share(engine::Application::productName, text)) return;
  if (AdService* ads = AdService::Get()) ads->ShowToast(kCopiedToast);
}

}  // namespace rr
