// libFuzzer target: the common configuration document and the promotion document, read
// from bytes as a download would deliver them. Nothing is fetched: the hooks only count.
#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/core/log.h"
#include "src/ads/ad_configs.h"
#include "src/ads/ad_log.h"
#include "src/remote/common_document.h"
#include "src/remote/promotion_document.h"

namespace {

struct Quiet {
  Quiet() {
    engine::Log::setEcho(false);
    rr::AdLog::enabled = false;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Quiet quiet;
  pugi::xml_document doc;
  // As the reader does: a document that does not parse is read as an empty one.
  if (!doc.load_buffer(data, size)) doc.reset();

  rr::Ad_Configs cfg;
  cfg.InitValues();
  size_t images = 0;
  int calls = 0;
  rr::CommonDocument::Hooks hooks;
  hooks.setInitialAdIndex = [&] { ++calls; };
  hooks.menuFallback = [&] { ++calls; };
  hooks.setDebug = [&](bool) { ++calls; };
  hooks.resetMgImages = [&](size_t n) { images = n; };
  hooks.startMgChain = [&] {
    // The chain starts at the first picture link: there must be one per image entry.
    if (cfg.MgImgLinkList.empty() || cfg.MgImgLinkList.size() != images) __builtin_trap();
  };
  hooks.log = [&](const std::string& line) { calls += line.empty() ? 0 : 1; };
  const bool web = size % 2 == 0;
  const std::string url =
      web ? "http://127.0.0.1/ads2018/allcomman.xml" : "file:///srv/remote/ads2018/allcomman.xml";
  bool whole = rr::CommonDocument::Apply(doc.child("GameData"), cfg, hooks, url);
  if (whole && cfg.MgLinkToList.size() > cfg.MgImgLinkList.size()) __builtin_trap();
  for (const std::string& link : cfg.MgLinkToList)
    if (!rr::CommonDocument::CanOpen(link)) __builtin_trap();

  rr::PromotionDocument::Read(doc.child("games"), "com.harborlane.ringrider", size % 3 != 0, url,
                              cfg, hooks.log);
  for (const std::string* link : {&cfg.MenuAdLinkTo, &cfg.ExitAdLinkTo})
    if (!link->empty() && !rr::CommonDocument::CanOpen(*link)) __builtin_trap();
  return 0;
}
