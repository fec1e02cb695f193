#pragma once
#include <pugixml.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace rr {

// Overrides the ad configuration with the documents downloaded at every launch: the
// common configuration document and the promotion document, side by side, then the
// promotion pictures. Runs once per run, on the first scene's surviving services.
class XMLReader : public engine::Component {
 public:
  pugi::xml_node MainNode;
  pugi::xml_node MainMenuAdNode;
  bool IsXmlDataLoaded = false;
  static inline engine::Ref<XMLReader> Instance;
  pugi::xml_node MoreGamesNode;
  int NextMGIndex = 0;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  engine::Sequence LoadAllCommonXML();
  engine::Sequence LoadMenuAdXML();
  // The parsed documents held in MainNode and MainMenuAdNode.
  void ReadAllCommonXmlData();
  void ReadMenuAdXmlData();
  engine::Sequence LoadMenuAd();
  engine::Sequence LoadExitAd();
  engine::Sequence DownloadImg(std::string url, int Index);
  int IsFoundMGLink(int Index) const;

  // Whether the common document has been dealt with: applied in full, given up on, or
  // never asked for (no network). The ad manager holds its first rewarded preload until
  // then.
  bool IsSettled() const { return settled_; }

  // Opens an address named by a document: only http, https and store addresses open.
  static void OpenLink(const std::string& url);

  // Setting: false keeps the built-in configuration and fetches nothing at all.
  static constexpr const char* kEnabledSetting = "remote.enabled";

 private:
  void settle(bool loaded);
  void logLine(const std::string& line) const;

  pugi::xml_document common_;
  pugi::xml_document promotion_;
  std::string commonUrl_;     // where each document came from: its links are read
  std::string promotionUrl_;  // against it
  bool settled_ = false;
  bool duplicate_ = false;
};

}  // namespace rr
