/*
 * Downloads two XML documents at launch, lets CommonDocument and PromotionDocument write their
 * values into the ad manager's configuration, then fetches the pictures those values name. Awake
 * picks the one reader that works, and Start launches two independent sequences. Only the common
 * document decides the state that settle reports; the promotion document has no part in it. The ad
 * manager is looked up again after each download, since it may be gone by then. The public nodes
 * are handles into common_ and promotion_, so they are valid only while those documents stay
 * loaded.
 */
#include "src/remote/xml_reader.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/net/network.h"
#include "engine/net/web_request.h"
#include "engine/platform/address_opener.h"
#include "engine/platform/settings.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_request.h"
#include "src/ads/ad_log.h"
#include "src/ads/ad_manager.h"
#include "src/remote/common_document.h"
#include "src/remote/exit_pop_up.h"
#include "src/remote/menu_ad_page.h"
#include "src/remote/promotion_document.h"

namespace rr {

using engine::WebRequest;

void XMLReader::Awake() {
  // The first scene loaded again brings a second reader: the documents are read once a run.
  if (Instance && Instance.get() != this) {
    // The mark makes Start and OnDestroy return at once, so a second reader neither downloads
    // anything nor changes the state the first one reported.
    duplicate_ = true;
    return;
  }
  Instance = this;
}

void XMLReader::OnDestroy() {
  if (duplicate_) return;
  // Gone before it finished: the ad manager must not wait for it any longer.
  if (!settled_) settle(false);
  if (Instance.get() == this) Instance = nullptr;
}

void XMLReader::Start() {
  if (duplicate_) return;
  IsXmlDataLoaded = false;
  settled_ = false;
  // An undefined setting counts as on; only an explicit false switches the downloads off.
  if (engine::Settings::defined(kEnabledSetting) && !engine::Settings::getBool(kEnabledSetting)) {
    logLine("remote documents switched off: the built-in ad configuration stays");
    settle(false);
    return;
  }
  // Set before the sequences start: LoadAllCommonXML can settle without any wait, for instance
  // with no network, and Pending written afterwards could replace that result.
  if (AdManager::instance)
    AdManager::instance->remoteConfigState = AdManager::RemoteConfigState::Pending;
  StartSequence(LoadAllCommonXML());
  StartSequence(LoadMenuAdXML());
}

void XMLReader::settle(bool loaded) {
  // True for failure as well as success; the argument only picks the state the ad manager sees.
  settled_ = true;
  if (AdManager::instance)
    AdManager::instance->remoteConfigState =
        loaded ? AdManager::RemoteConfigState::Loaded : AdManager::RemoteConfigState::Failed;
}

void XMLReader::logLine(const std::string& line) const {
  AdLog::Write(line);
}

engine::Sequence XMLReader::LoadAllCommonXML() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) {
    settle(false);
    co_return;
  }
  if (!ads->isWifi_OR_Data_Availble()) {
    logLine("no network: the built-in ad configuration stays");
    IsXmlDataLoaded = true;
    // On the normal path this is called by a hook while the document is read. Here no document is
    // read, so it has to be called directly, and the built-in configuration then counts as loaded.
    ads->SetInitialAdIndex();
    settle(true);
    co_return;
  }
  const std::string url = ads->AllCommonUrl;
  commonUrl_ = url;
  auto req = WebRequest::Get(url);
  co_await req;
  if (!req->ok()) {
    engine::Log::Warning("Ad configuration not downloaded: ", req->error());
    settle(false);
    co_return;
  }
  // load_buffer parses a copy of the text, so the nodes stay usable after the request is released.
  pugi::xml_parse_result parsed = common_.load_buffer(req->text().data(), req->text().size());
  if (!parsed) {
    logLine(std::string("common document does not parse (") + parsed.description() + " at " +
            std::to_string(parsed.offset) + ")");
    // pugixml can keep the part of the tree it built before the error. Clearing it makes MainNode
    // a null node, so nothing is applied from half a document.
    common_.reset();
  }
  MainNode = common_.child("GameData");
  ReadAllCommonXmlData();
  // Comes after the reading, so code that waits for IsSettled finds the new values already
  // written.
  settle(IsXmlDataLoaded);
}

// Wires the ad manager to CommonDocument through hooks and records whether every step was applied.
// The hooks capture plain pointers to the ad manager and this reader, so they must not be kept
// beyond the Apply call.
void XMLReader::ReadAllCommonXmlData() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  CommonDocument::Hooks hooks;
  hooks.setInitialAdIndex = [ads] { ads->SetInitialAdIndex(); };
  hooks.menuFallback = [ads] { ads->OpenMenuScene(0.0f, true); };
  hooks.setDebug = [](bool on) { AdLog::enabled = on; };
  hooks.resetMgImages = [ads](size_t n) {
    // Clearing first matters: resize alone would keep old pictures in the leading entries, so
    // going from 3 to 5 would leave three stale ones.
    ads->MgImgList.clear();
    ads->MgImgList.resize(n);
  };
  hooks.startMgChain = [this, ads] {
    const auto& links = ads->M_Ad_Configs.MgImgLinkList;
    // Only the first picture is started here; each DownloadImg starts the one after it.
    if (!links.empty()) StartSequence(DownloadImg(links.front(), 0));
  };
  hooks.log = [this](const std::string& line) { logLine(line); };
  if (pugi::xml_node mg = MainNode.child("moregames")) MoreGamesNode = mg;
  IsXmlDataLoaded = CommonDocument::Apply(MainNode, ads->M_Ad_Configs, hooks, commonUrl_);
  if (IsXmlDataLoaded)
    logLine("ad configuration applied, version " + ads->M_Ad_Configs.CurrentVersion);
}

engine::Sequence XMLReader::LoadMenuAdXML() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) co_return;
  if (!ads->isWifi_OR_Data_Availble()) {
    logLine("no network: no promotion document");
    co_return;
  }
  const std::string url = ads->M_Ad_Configs.MenuAdUrl;
  if (url.empty()) {
    logLine("no promotion document for this publisher and category");
    co_return;
  }
  promotionUrl_ = url;
  auto req = WebRequest::Get(url);
  co_await req;
  if (!req->ok()) {
    logLine("promotion document not downloaded: " + req->error());
    co_return;
  }
  // A broken document is emptied here too, so the reading gets a null node.
  if (!promotion_.load_buffer(req->text().data(), req->text().size())) promotion_.reset();
  MainMenuAdNode = promotion_.child("games");
  ReadMenuAdXmlData();
}

void XMLReader::ReadMenuAdXmlData() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) return;
  PromotionDocument::Downloads d = PromotionDocument::Read(
      MainMenuAdNode, engine::Application::identifier, ads->b_IslandScape, promotionUrl_,
      ads->M_Ad_Configs, [this](const std::string& line) { logLine(line); });
  // The two pictures load side by side, and a failure of one does not hold up the other.
  if (d.menuAd) StartSequence(LoadMenuAd());
  if (d.exitAd) StartSequence(LoadExitAd());
}

engine::Sequence XMLReader::LoadMenuAd() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) co_return;
  auto req = engine::TextureRequest::Get(ads->M_Ad_Configs.MenuAdImgLink);
  co_await req;
  if (!req->ok()) {
    logLine("menu ad picture not downloaded: " + req->error());
    co_return;
  }
  // The pointer taken before the wait may be stale, so it is fetched again before anything is
  // written through it.
  if (!(ads = AdManager::instance.get())) co_return;
  ads->MenuAdTexture = req->texture();
  // The page took what was there in its Awake; a picture arriving later has to be handed to it.
  if (MenuAdPage::instance) MenuAdPage::instance->TakePicture();
}

engine::Sequence XMLReader::LoadExitAd() {
  AdManager* ads = AdManager::instance.get();
  if (!ads) co_return;
  auto req = engine::TextureRequest::Get(ads->M_Ad_Configs.ExitAdImgLink);
  co_await req;
  if (!req->ok()) {
    logLine("exit ad picture not downloaded: " + req->error());
    co_return;
  }
  if (!(ads = AdManager::instance.get())) co_return;
  ads->ExitAdTexture = req->texture();
  if (ExitPopUp::instance) ExitPopUp::instance->SetExitAdTexture();
}

// Fills one entry of MgImgList and then starts the next, so the pictures load one after another. A
// link already fetched for another entry is reused: with links a, b, a, entries 0 and 1 are
// downloaded and entry 2 copies entry 0. The address is taken by value because the sequence
// outlives the caller's string across the wait.
engine::Sequence XMLReader::DownloadImg(std::string url, int Index) {
  AdManager* ads = AdManager::instance.get();
  if (!ads || Index < 0) co_return;
  int j = IsFoundMGLink(Index);
  NextMGIndex = Index + 1;
  // Used only on the branch without a wait; after a download the list is reached through the fresh
  // pointer.
  auto& pictures = ads->MgImgList;
  if (j >= 0) {
    if (static_cast<size_t>(Index) < pictures.size()) pictures[Index] = pictures[j];
  } else {
    auto req = engine::TextureRequest::Get(url);
    co_await req;
    if (!(ads = AdManager::instance.get())) co_return;
    if (!req->ok()) {
      // The entry stays empty: the card hides itself when its turn comes.
      logLine("more-games picture " + std::to_string(Index) + " not downloaded: " + req->error());
    } else if (static_cast<size_t>(Index) < ads->MgImgList.size()) {
      const auto& t = req->texture();
      ads->MgImgList[Index] = engine::Sprite::Create(
          t, engine::Rect{0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())},
          {0, 0});
    }
  }
  const auto& cfg = ads->M_Ad_Configs;
  size_t next = static_cast<size_t>(NextMGIndex);
  // Runs after a failed download too, so one bad link does not end the chain. The shorter list
  // sets the end: with 5 picture links and 3 target links, the last index started is 2.
  if (next < cfg.MgLinkToList.size() && next < cfg.MgImgLinkList.size())
    StartSequence(DownloadImg(cfg.MgImgLinkList[next], NextMGIndex));
}

// Looks for another entry with the same picture link whose picture has already arrived, and gives
// its index or -1.
int XMLReader::IsFoundMGLink(int Index) const {
  AdManager* ads = AdManager::instance.get();
  if (!ads || Index < 0) return -1;
  const auto& links = ads->M_Ad_Configs.MgImgLinkList;
  const auto& pictures = ads->MgImgList;
  if (static_cast<size_t>(Index) >= links.size()) return -1;
  for (size_t i = 0; i < links.size(); ++i) {
    if (static_cast<int>(i) == Index) continue;
    // An equal link without a picture does not count, so a link that failed for one entry is tried
    // again for the next entry that names it.
    if (links[i] == links[Index] && i < pictures.size() && pictures[i]) return static_cast<int>(i);
  }
  return -1;
}

void XMLReader::OpenLink(const std::string& url) {
  // The opener refuses anything but http, https and store addresses, with a log line.
  if (!url.empty()) engine::AddressOpener::Open(url);
}

}  // namespace rr
