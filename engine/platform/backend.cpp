/*
 * Keeps a copy of the given Backend and hands six of its pointers to their modules, nulls
 * included, so a repeated Install has to carry the earlier pieces again.
 */
#include "engine/platform/backend.h"

#include "engine/core/storage_folders.h"
#include "engine/input/input.h"
#include "engine/net/web_client.h"
#include "engine/platform/address_launcher.h"
#include "engine/platform/clipboard.h"
#include "engine/render/window.h"

namespace engine {

Backend Backend::current_;

void Backend::Install(const Backend& backend) {
  current_ = backend;
  StorageFolders::Use(backend.storage);
  WebClient::get().use(backend.web);
  Window::Use(backend.display);
  Input::UseDevices(backend.input);
  Clipboard::Use(backend.clipboard);
  AddressLauncher::Use(backend.launcher);
}

}  // namespace engine
