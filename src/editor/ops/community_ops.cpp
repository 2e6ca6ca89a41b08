// The Community page's service work: the list fetch and its further pages, the search box's
// search-or-import rule (game codes are imported without the service), importing a community
// crosshair, and the like toggle. Each request runs as a background task; its result is handed back
// to the editor's thread and written only where it still belongs (the same list, the same choice of
// mode, search, game and sort, the same sign-in).
#include "editor/ops/community_ops.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "api/client.h"
#include "base/task_runner.h"
#include "base/text.h"
#include "editor/community_layout.h"
#include "editor/editor.h"
#include "editor/game_codes.h"
#include "editor/ops/hand_back.h"
#include "editor/ops/own_list_filter.h"
#include "editor/preset_names.h"
#include "editor/preset_store.h"

namespace pinmark {

namespace {

constexpr int64_t kPageSize = 24;  // what Browse asks the service for

// Longest service texts quoted in a toast (the toast is as wide as its text).
constexpr size_t kToastNameCodePoints = 48;
constexpr size_t kToastErrorCodePoints = 120;

// What a list is fetched for. Two fetches with equal parameters ask for the same list.
struct FetchParams {
  CommunityMode mode = CommunityMode::Explore;
  std::string search, game, sort;
  std::string token;  // the sign-in the list is for ("" signed out)
  bool operator==(const FetchParams&) const = default;
};

FetchParams currentParams(const Editor& ed) {
  return FetchParams{ed.commMode, ed.commQuery, ed.commGame, ed.commSort, ed.state.authToken};
}

using Items = std::vector<CommunityCrosshair>;

// Hands write back to the editor's thread; a repaint follows it.
template <class Write>
void writeBack(const HandBack& back, Write write) {
  back([write = std::move(write)](Editor& e) mutable {
    write(e);
    e.triggerRepaint();
  });
}

// Marks a fetch as under way and takes its parameters; false when one runs already.
bool beginFetch(Editor& ed, FetchParams& params) {
  if (ed.commLoading) return false;
  ed.commLoading = true;
  ed.commError.clear();
  ed.commQuery = ed.commSearch;
  params = currentParams(ed);
  return true;
}

void finishFetch(Editor& ed, const FetchParams& params, Result<Items> result) {
  ed.commLoading = false;
  if (currentParams(ed) != params) {
    // The user chose another list while this one was on its way: fetch that one instead.
    startCommunityFetch(ed);
    return;
  }
  ed.commLoaded = true;
  if (!result.ok()) {
    ed.commError = result.error();
    return;
  }
  ed.commItems = std::move(result).value();
  ed.commError.clear();
  ++ed.commListGen;
  ed.commPagesLoaded = 1;
  ed.commHasMore = params.mode != CommunityMode::MyUploads &&
                   static_cast<int64_t>(ed.commItems.size()) >= kPageSize;
}

// The request of a fetch, on a worker thread.
Result<Items> requestList(const Client& api, const FetchParams& params) {
  if (params.mode != CommunityMode::MyUploads)
    return api.browse(params.search, params.game, params.sort);
  if (params.token.empty()) return Items{};  // nothing of one's own to show signed out
  Result<Items> mine = api.getMyCrosshairs();
  if (mine.ok()) filterOwnList(mine.value(), params.search, params.game, params.sort);
  return mine;
}

void runFetch(const HandBack& back, const std::shared_ptr<Client>& api, const FetchParams& params) {
  Result<Items> result = api ? requestList(*api, params) : Result<Items>::fail("no service");
  writeBack(back, [params, result = std::move(result)](Editor& e) mutable {
    finishFetch(e, params, std::move(result));
  });
}

// Appends a further page to the list it was asked for, leaving out crosshairs already held
// (a list sorted by likes can shift between two page requests).
void finishMore(Editor& ed, const FetchParams& params, uint64_t listGen, int64_t page,
                Result<Items> result) {
  ed.commMoreLoading = false;
  if (ed.commListGen != listGen || ed.commLoading || currentParams(ed) != params) return;
  if (!result.ok()) {
    ed.commHasMore = false;  // no retry on every frame; the next fresh fetch may page again
    return;
  }
  std::set<int64_t> held;
  for (const CommunityCrosshair& c : ed.commItems)
    held.insert(c.id);
  size_t added = 0;
  for (CommunityCrosshair& c : result.value()) {
    if (held.insert(c.id).second) {
      ed.commItems.push_back(std::move(c));
      ++added;
    }
  }
  ed.commPagesLoaded = page;
  ed.commHasMore = added > 0 && static_cast<int64_t>(result.value().size()) >= kPageSize;
}

std::string importToast(const CommunityCrosshair& item) {
  return "Imported \"" + displayText(item.name, kToastNameCodePoints) + "\" (" +
         displayText(item.shareCode, kToastNameCodePoints) + ")";
}

// Starts the lookup and import of a share code (upper case); nothing while one of that code
// is under way.
void startCodeImport(Editor& ed, const std::string& code) {
  if (std::ranges::find(ed.commLookups, code) != ed.commLookups.end()) return;
  ed.commLookups.push_back(code);
  const bool posted = ed.tasks.post([back = HandBack(ed), api = ed.api, code] {
    Result<CommunityCrosshair> found =
        api ? api->getByCode(code) : Result<CommunityCrosshair>::fail("no service");
    writeBack(back, [code, found = std::move(found)](Editor& e) {
      std::erase(e.commLookups, code);
      if (!found.ok()) {
        e.showToast("Code not found: " + displayText(found.error(), kToastErrorCodePoints), true);
        return;
      }
      applyImportedCrosshair(e, found.value());
    });
  });
  if (!posted) std::erase(ed.commLookups, code);
}

}  // namespace

void startCommunityFetch(Editor& ed) {
  FetchParams params;
  if (!beginFetch(ed, params)) return;
  const bool posted = ed.tasks.post([back = HandBack(ed), api = ed.api,
                                     params = std::move(params)] { runFetch(back, api, params); });
  if (!posted) ed.commLoading = false;
  ed.triggerRepaint();
}

void startCommunityMorePage(Editor& ed) {
  if (ed.commLoading || ed.commMoreLoading || !ed.commHasMore || !ed.commError.empty() ||
      ed.commMode == CommunityMode::MyUploads) {
    return;
  }
  const FetchParams params = currentParams(ed);
  const uint64_t listGen = ed.commListGen;
  const int64_t page = ed.commPagesLoaded + 1;
  ed.commMoreLoading = true;
  const bool posted = ed.tasks.post([back = HandBack(ed), api = ed.api, params, listGen, page] {
    Result<Items> result = api ? api->browse(params.search, params.game, params.sort, page)
                               : Result<Items>::fail("no service");
    writeBack(back, [params, listGen, page, result = std::move(result)](Editor& e) mutable {
      finishMore(e, params, listGen, page, std::move(result));
    });
  });
  if (!posted) ed.commMoreLoading = false;
}

void searchOrImportCode(Editor& ed) {
  if (isGameCodeSearch(ed.commSearch)) {
    importGameCode(ed, ed.commSearch);
    return;
  }
  const std::string_view t = trimUnicodeSpace(ed.commSearch);
  const std::string code = upperAscii(t);
  if (code.starts_with("KV-") && t.size() >= 6) {
    startCodeImport(ed, code);
    return;
  }
  ed.pageAnim.commScrollY = ed.pageAnim.commTargetScrollY = 0;
  ed.commScrollY = 0;
  ed.commQuery = ed.commSearch;  // asked for now, fetched now or when the running fetch ends
  startCommunityFetch(ed);
}

void applyImportedCrosshair(Editor& ed, const CommunityCrosshair& item) {
  // An import never replaces or shadows a preset: a taken name gets a number, as "Name (2)".
  activateOwnPreset(ed, freePresetName(ed.state, trimUnicodeSpace(item.name)), item.parsedConfig);
  ed.showToast(importToast(item));
  (void)ed.tasks.post([api = ed.api, id = item.id] {
    if (api) (void)api->incrementImport(id);  // a lost count is not the user's concern
  });
}

void toggleLike(Editor& ed, int64_t id, int64_t index) {
  if (ed.state.authToken.empty()) {
    ed.openModal(modal::kLogin);
    ed.modalError = "Sign in to like crosshairs.";
    ed.input.focusedId = "login_ident";
    return;
  }
  (void)ed.tasks.post([back = HandBack(ed), api = ed.api, token = ed.state.authToken, id, index] {
    if (!api) return;
    Result<LikeReply> reply = api->toggleLike(id);
    if (!reply.ok()) return;
    writeBack(back, [token, id, index, reply = std::move(reply).value()](Editor& e) {
      if (e.state.authToken != token) return;  // the like belonged to a sign-in that has ended
      if (e.detailItem && e.detailItem->id == id) {
        e.detailItem->likedByMe = reply.liked;
        e.detailItem->likesCount = reply.likesCount;
      }
      if (index >= 0 && index < static_cast<int64_t>(e.commItems.size()) &&
          e.commItems[static_cast<size_t>(index)].id == id) {
        CommunityCrosshair& item = e.commItems[static_cast<size_t>(index)];
        item.likedByMe = reply.liked;
        item.likesCount = reply.likesCount;
      }
    });
  });
}

}  // namespace pinmark
