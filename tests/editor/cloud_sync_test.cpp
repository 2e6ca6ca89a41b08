// Cloud backup of own presets against a loopback fake of the service that keeps the crosshairs
// it is sent and can hold requests at a gate: one creation per preset, deletes that stay
// deleted, renames that follow, forgotten ids after 404, downloads that keep unsent changes,
// edits stored while signed out, the debounce, and the flush at quit. Timing runs on a manual
// clock; where a reply must be in flight the tasks run on real threads and the tests wait on
// the gate and on finished tasks, never on time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "api/client.h"
#include "base/json_reader.h"
#include "base/json_text.h"
#include "base/manual_clock.h"
#include "base/manual_task_runner.h"
#include "base/thread_task_runner.h"
#include "config/crosshair_config.h"
#include "editor/editor.h"
#include "editor/ops/cloud_sync.h"
#include "editor/ops/sign_in_ops.h"
#include "editor/preset_store.h"
#include "editor_test_support.h"
#include "fake_http_server.h"
#include "header_geometry.h"
#include "render/crosshair_renderer.h"
#include "ui/font_manager.h"

namespace pinmark {
namespace {

using std::chrono::milliseconds;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;
using testing_support::RecordedRequest;
using Calls = std::vector<std::string>;

// Long enough that a stuck test fails instead of hanging; never reached when things work.
constexpr auto kHangGuard = std::chrono::seconds(30);

const JsonValue* member(const JsonValue& obj, std::string_view name) {
  for (const auto& [key, value] : obj.members) {
    if (key == name) return &value;
  }
  return nullptr;
}

// The service's crosshair store, reduced to what the sync reads: id, name and colour. Every
// request is logged on arrival as "POST name color", "PUT id name color", "DELETE id" or "GET";
// requests for which the hold rule says yes wait at the gate until it opens.
class FakeCloud {
 public:
  FakeCloud() {
    server_.setHandler([this](const RecordedRequest& r) { return handle(r); });
  }
  ~FakeCloud() { openGate(); }

  std::string url() const { return server_.baseURL(); }

  // Seeds a crosshair the account already has.
  void add(int64_t id, const std::string& name, const std::string& color) {
    std::lock_guard lock(m_);
    items_[id] = {name, color};
  }
  bool has(int64_t id) {
    std::lock_guard lock(m_);
    return items_.contains(id);
  }
  std::string colorOf(int64_t id) {
    std::lock_guard lock(m_);
    return items_.contains(id) ? items_[id].color : "";
  }
  Calls calls() {
    std::lock_guard lock(m_);
    return calls_;
  }
  void failNextPosts(int n) {
    std::lock_guard lock(m_);
    failPosts_ = n;
  }
  void failNextPuts(int n) {
    std::lock_guard lock(m_);
    failPuts_ = n;
  }

  // Requests whose call text starts with prefix wait until openGate().
  void holdCallsStartingWith(std::string prefix) {
    std::lock_guard lock(m_);
    hold_ = std::move(prefix);
  }
  void openGate() {
    {
      std::lock_guard lock(m_);
      hold_.reset();
    }
    cv_.notify_all();
  }
  // Waits until n requests have arrived.
  bool waitForCalls(size_t n) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kHangGuard, [&] { return calls_.size() >= n; });
  }

 private:
  struct Item {
    std::string name, color;
  };

  static std::string colorIn(const JsonValue& body) {
    const JsonValue* cfg = member(body, "config");
    const JsonValue* color = cfg != nullptr ? member(*cfg, "color") : nullptr;
    return color != nullptr ? color->text : "";
  }

  static std::string itemJson(int64_t id, const Item& item) {
    std::string out = "{\"id\":";
    appendJsonInt(out, id);
    out += ",\"name\":";
    appendJsonString(out, item.name);
    out += ",\"config\":{\"color\":";
    appendJsonString(out, item.color);
    out += "}}";
    return out;
  }

  static FakeReply reply(int status, std::string body) {
    FakeReply out;
    out.status = status;
    out.body = std::move(body);
    return out;
  }

  FakeReply handle(const RecordedRequest& r) {
    Result<JsonValue> body = parseJson(r.body.empty() ? "{}" : r.body);
    const JsonValue json = body.ok() ? *body : JsonValue{};
    const JsonValue* nameMember = member(json, "name");
    const std::string name = nameMember != nullptr ? nameMember->text : "";
    const std::string idText = r.target.substr(r.target.rfind('/') + 1);

    std::string call;
    const bool logout = r.target == "/api/auth/logout";
    if (logout) {
      call = "LOGOUT " + r.header("Authorization").value_or("");
    } else if (r.method == "GET") {
      call = "GET";
    } else if (r.method == "POST") {
      call = "POST " + name + " " + colorIn(json);
    } else if (r.method == "PUT") {
      call = "PUT " + idText + " " + name + " " + colorIn(json);
    } else {
      call = r.method + " " + idText;
    }

    std::unique_lock lock(m_);
    calls_.push_back(call);
    cv_.notify_all();
    cv_.wait(lock, [&] { return !hold_ || call.rfind(*hold_, 0) != 0; });

    if (logout) return reply(204, "");
    if (r.method == "GET") {
      std::string out = "[";
      for (const auto& [id, item] : items_) {
        if (out.size() > 1) out += ",";
        out += itemJson(id, item);
      }
      return reply(200, out + "]");
    }
    if (r.method == "POST") {
      if (failPosts_ > 0) {
        --failPosts_;
        return reply(500, R"({"error":"disk full"})");
      }
      const int64_t id = nextId_++;
      items_[id] = {name, colorIn(json)};
      return reply(201, itemJson(id, items_[id]));
    }
    const int64_t id = std::stoll(idText);
    if (!items_.contains(id)) return reply(404, R"({"error":"crosshair not found"})");
    if (r.method == "PUT") {
      if (failPuts_ > 0) {
        --failPuts_;
        return reply(500, R"({"error":"disk full"})");
      }
      items_[id] = {name, colorIn(json)};
      return reply(200, "{}");
    }
    items_.erase(id);
    return reply(200, "");
  }

  FakeHttpServer server_;
  std::mutex m_;
  std::condition_variable cv_;
  std::map<int64_t, Item> items_;
  int64_t nextId_ = 101;
  Calls calls_;
  std::optional<std::string> hold_;
  int failPosts_ = 0, failPuts_ = 0;
};

// Real worker threads on the manual clock, counting the tasks that have finished so a test
// can wait for a timer's task or an upload to be done.
class CountingRunner final : public TaskRunner {
 public:
  explicit CountingRunner(const Clock& clock) : inner_(clock) {}

  bool post(Task task) override {
    {
      std::lock_guard lock(m_);
      ++unfinished_;
    }
    if (inner_.post(counted(std::move(task), false))) return true;
    std::lock_guard lock(m_);
    --unfinished_;
    return false;
  }
  TimerHandle postDelayed(Clock::Duration delay, Task task) override {
    return inner_.postDelayed(delay, counted(std::move(task), true));
  }
  TimerHandle postPeriodic(Clock::Duration interval, Task task) override {
    return inner_.postPeriodic(interval, counted(std::move(task), true));
  }
  const Clock& clock() const override { return inner_.clock(); }

  bool waitForFinished(int64_t n) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kHangGuard, [&] { return finished_ >= n; });
  }
  // Waits until a task finishes after `seen` had; false when none is running or waiting (or at
  // the hang guard).
  bool waitForAnotherFinish(int64_t seen) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, kHangGuard, [&] { return finished_ > seen || unfinished_ == 0; }) &&
           finished_ > seen;
  }
  int64_t finished() {
    std::lock_guard lock(m_);
    return finished_;
  }
  bool idle() {
    std::lock_guard lock(m_);
    return unfinished_ == 0;
  }
  void shutdown() { (void)inner_.shutdown(); }

 private:
  // A timer's task counts as unfinished from when it starts; a posted one from its posting.
  Task counted(Task task, bool timer) {
    return [this, timer, task = std::move(task)](const StopToken& stop) {
      if (timer) {
        std::lock_guard lock(m_);
        ++unfinished_;
      }
      task(stop);
      {
        std::lock_guard lock(m_);
        ++finished_;
        --unfinished_;
      }
      cv_.notify_all();
    };
  }

  ThreadTaskRunner inner_;
  std::mutex m_;
  std::condition_variable cv_;
  int64_t finished_ = 0;
  int64_t unfinished_ = 0;
};

CrosshairConfig colored(const std::string& color) {
  CrosshairConfig cfg = defaultConfig();
  cfg.color = color;
  return cfg;
}

enum class Threads { Manual, Real };

// An editor signed in to the fake service, on a manual clock, with its tasks run either by
// the test (Manual) or by worker threads (Real). The test's thread is the editor's: the helpers
// do what the editor's frame, header and dialogs do, and the results of tasks run only when the
// test lets them (wait, settle, drain, pump).
class SyncRig {
 public:
  explicit SyncRig(Threads threads = Threads::Manual) {
    if (threads == Threads::Real) {
      real_ = std::make_unique<CountingRunner>(clock);
    } else {
      manual_ = std::make_unique<ManualTaskRunner>(clock);
    }
    FontSearchLists lists;
    lists.regular = {PINMARK_ASSETS_DIR "/Raleway.ttf"};
    lists.bold = lists.regular;
    fonts_ = FontManager::fromSearchLists(lists);
    state.serverUrl = cloud.url();
    state.authToken = "token";
    state.authUser = "ann";
    HttpTransportOptions options;
    options.deadline = kHangGuard;
    api = makeClient(state.serverUrl, state.authToken, options);
    ed = makeEditor(EditorDeps{renderer_, *fonts_, runner(), clock, api}, state);
    EditorCallbacks callbacks;
    callbacks.onConfigChanged = [this] { ++configChanges; };
    callbacks.onRequestRepaint = [this] { ++repaints; };
    ed->installCallbacks(std::move(callbacks));
  }
  ~SyncRig() {
    cloud.openGate();
    if (real_) real_->shutdown();  // before the editor its tasks use goes away
  }

  TaskRunner& runner() { return real_ ? static_cast<TaskRunner&>(*real_) : *manual_; }
  ManualTaskRunner& manual() { return *manual_; }
  CountingRunner& real() { return *real_; }

  template <class F>
  auto locked(F f) {
    return f(*ed);
  }

  // An own preset (with a cloud id when id > 0), without any sync bookkeeping.
  void ownPreset(const std::string& name, const std::string& color, int64_t id = 0) {
    locked([&](Editor& e) {
      e.state.customPresets[name] = colored(color);
      if (id > 0) e.state.cloudIds[name] = id;
    });
  }
  // The frame after an edit of preset `name`: the live settings change, then the sync.
  void edit(const std::string& name, const std::string& color) {
    locked([&](Editor& e) {
      e.state.activePreset = name;
      e.state.config.color = color;
      crosshairEdited(e);
    });
  }
  // The header's new-preset button and the frame's change after it.
  void create(const std::string& name, const std::string& color) {
    locked([&](Editor& e) {
      activateOwnPreset(e, name, colored(color));
      uploadNewPreset(e, name);
    });
  }
  // The preset menu's delete.
  void remove(const std::string& name) {
    locked([&](Editor& e) {
      int64_t id = 0;
      if (e.state.cloudIds.contains(name)) id = e.state.cloudIds[name];
      e.state.customPresets.erase(name);
      e.state.cloudIds.erase(name);
      cloudPresetDeleted(e, name, id);
    });
  }
  // The rename dialog's submit.
  void rename(const std::string& from, const std::string& to) {
    locked([&](Editor& e) {
      e.state.customPresets[to] = e.state.customPresets[from];
      e.state.customPresets.erase(from);
      if (e.state.cloudIds.contains(from)) {
        e.state.cloudIds[to] = e.state.cloudIds[from];
        e.state.cloudIds.erase(from);
      }
      if (e.state.activePreset == from) e.state.activePreset = to;
      cloudPresetRenamed(e, from, to);
    });
  }
  void signOut() {
    locked([&](Editor& e) { e.state.authToken.clear(); });
    api->setToken("");
  }
  void signIn() {
    locked([&](Editor& e) { e.state.authToken = "token"; });
    api->setToken("token");
  }

  std::string colorOf(const std::string& name) {
    return locked([&](Editor& e) {
      return e.state.customPresets.contains(name) ? e.state.customPresets[name].color : "none";
    });
  }
  int64_t idOf(const std::string& name) {
    return locked([&](Editor& e) {
      return e.state.cloudIds.contains(name) ? e.state.cloudIds[name] : int64_t{0};
    });
  }
  std::string toast() {
    return locked([](Editor& e) { return e.statusToast + (e.statusIsError ? " (error)" : ""); });
  }

  // Manual runner: lets time pass, running the timers and uploads that fall due and their
  // results.
  void wait(milliseconds ms) {
    manual_->advance(ms);
    settle();
  }
  // Manual runner: runs what is ready and the results, until neither is left.
  void settle() {
    do {
      manual_->runUntilIdle();
    } while (ed->runResults());
  }
  // The results handed back so far.
  void drain() { ed->runResults(); }
  // Real threads: runs results as they come until no task is left running or waiting (nothing
  // may be held at the gate).
  bool pump() {
    for (;;) {
      const int64_t seen = real_->finished();
      ed->runResults();
      if (real_->idle() && ed->results->empty()) return true;
      if (!real_->waitForAnotherFinish(seen) && !real_->idle()) return false;
    }
  }
  // A new editor on the same state, as after a restart.
  void reopen() {
    ed.reset();
    ed = makeEditor(EditorDeps{renderer_, *fonts_, runner(), clock, api}, state);
    EditorCallbacks callbacks;
    callbacks.onConfigChanged = [this] { ++configChanges; };
    callbacks.onRequestRepaint = [this] { ++repaints; };
    ed->installCallbacks(std::move(callbacks));
  }
  // The download after signing in (manual runner: with its results).
  void download() {
    startCloudDownload(*ed);
    if (manual_) settle();
  }

  // In the order of need: each lives as long as anything that uses it.
  FakeCloud cloud;
  ManualClock clock;
  std::atomic<int64_t> configChanges{0}, repaints{0};

 private:
  std::unique_ptr<ManualTaskRunner> manual_;
  std::unique_ptr<CountingRunner> real_;
  std::unique_ptr<FontManager> fonts_;
  CrosshairRenderer renderer_{PINMARK_ASSETS_DIR};

 public:
  AppState state = defaultAppState();
  std::shared_ptr<Client> api;
  std::unique_ptr<Editor> ed;
};

// --- Storing and the debounce ------------------------------------------------------------------

TEST(CloudSyncDebounce, EditsAreStoredAlwaysAndUploadedOnceAfterThePause) {
  SyncRig rig;
  rig.ownPreset("Mine", "#000000", 5);
  rig.cloud.add(5, "Mine", "#000000");

  // Signed out: the edit is kept in the preset, nothing is sent.
  rig.signOut();
  rig.edit("Mine", "#111111");
  rig.wait(milliseconds(2000));
  EXPECT_EQ(rig.colorOf("Mine"), "#111111");
  EXPECT_TRUE(rig.cloud.calls().empty());

  // Signed in: a burst of edits goes up once, 800 ms after the last one, with its settings.
  rig.signIn();
  rig.edit("Mine", "#222222");
  rig.wait(milliseconds(500));
  rig.edit("Mine", "#333333");
  rig.wait(milliseconds(799));
  EXPECT_TRUE(rig.cloud.calls().empty());
  rig.wait(milliseconds(1));
  EXPECT_EQ(rig.cloud.calls(), Calls{"PUT 5 Mine #333333"});
  EXPECT_EQ(rig.cloud.colorOf(5), "#333333");

  // A built-in preset is neither stored nor uploaded.
  rig.edit("Default Cyan", "#444444");
  rig.wait(milliseconds(2000));
  EXPECT_FALSE(
      rig.locked([](Editor& e) { return e.state.customPresets.contains("Default Cyan"); }));
  EXPECT_EQ(rig.cloud.calls().size(), 1u);
}

// Choosing an own preset passes its unchanged settings through the sync: with a cloud copy
// that already holds them nothing is sent; without a cloud copy one is created.
TEST(CloudSyncDebounce, UnchangedSettingsAreSentOnlyWhenThereIsNoCloudCopy) {
  for (const int64_t id : {int64_t{5}, int64_t{0}}) {
    SyncRig rig;
    rig.ownPreset("Mine", "#000000", id);
    rig.locked([](Editor& e) { (void)activatePreset(e, "Mine", false); });
    rig.wait(milliseconds(2000));
    EXPECT_EQ(rig.cloud.calls(), id > 0 ? Calls{} : Calls{"POST Mine #000000"});
  }
}

TEST(CloudSyncDebounce, SigningOutBeforeThePauseEndsSendsNothing) {
  SyncRig rig;
  rig.ownPreset("Mine", "#000000", 5);
  rig.edit("Mine", "#111111");
  rig.signOut();
  rig.wait(milliseconds(2000));
  EXPECT_TRUE(rig.cloud.calls().empty());
  EXPECT_EQ(rig.colorOf("Mine"), "#111111");
}

// Signing out through the editor drops the pending upload; the change stays marked unsent (in
// the state file too) and goes up with the download after the next sign-in.
TEST(CloudSyncDebounce, SigningOutCancelsThePendingUploadAndKeepsTheMark) {
  SyncRig rig;
  rig.ownPreset("Mine", "#000000", 5);
  rig.cloud.add(5, "Mine", "#000000");
  rig.edit("Mine", "#111111");
  EXPECT_EQ(rig.state.unsentPresets, std::set<std::string>{"Mine"});
  signOut(*rig.ed);
  rig.signIn();  // back before the pause would have ended: the dropped upload stays dropped
  rig.wait(milliseconds(2000));
  // Only the revocation of the token signed out went to the service.
  ASSERT_EQ(rig.cloud.calls().size(), 1u);
  EXPECT_EQ(rig.cloud.calls()[0].rfind("LOGOUT Bearer ", 0), 0u);
  EXPECT_EQ(rig.state.unsentPresets, std::set<std::string>{"Mine"});

  rig.download();
  const Calls calls = rig.cloud.calls();
  EXPECT_EQ(Calls(calls.begin() + 1, calls.end()), (Calls{"GET", "PUT 5 Mine #111111"}));
  EXPECT_TRUE(rig.state.unsentPresets.empty()) << "sent: the mark goes";
}

// The marks outlive a restart: an editor made from a state that marks a preset keeps that
// preset's settings over its cloud namesake at the first download and uploads them.
TEST(CloudSyncDebounce, UnsentMarksFromTheStateFileSurviveTheFirstDownload) {
  SyncRig rig;
  rig.ownPreset("Mine", "#111111", 5);
  rig.ownPreset("Other", "#222222", 6);
  rig.cloud.add(5, "Mine", "#000000");
  rig.cloud.add(6, "Other", "#000000");
  rig.state.unsentPresets = {"Mine", "Gone"};  // a preset deleted meanwhile is passed over
  rig.reopen();
  rig.download();
  EXPECT_EQ(rig.colorOf("Mine"), "#111111");
  EXPECT_EQ(rig.colorOf("Other"), "#000000");
  EXPECT_EQ(rig.cloud.calls(), (Calls{"GET", "PUT 5 Mine #111111"}));
  EXPECT_TRUE(rig.state.unsentPresets.empty());
}

TEST(CloudSyncDebounce, EditingAThenBUploadsOnlyBAndAGoesWithItsNextChange) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);
  rig.ownPreset("B", "#000000", 6);
  rig.cloud.add(5, "A", "#000000");
  rig.cloud.add(6, "B", "#000000");

  rig.edit("A", "#AAAAAA");
  rig.wait(milliseconds(300));
  rig.edit("B", "#BBBBBB");
  rig.wait(milliseconds(2000));
  EXPECT_EQ(rig.cloud.calls(), Calls{"PUT 6 B #BBBBBB"});
  EXPECT_EQ(rig.colorOf("A"), "#AAAAAA");

  rig.edit("A", "#ABABAB");
  rig.wait(milliseconds(800));
  EXPECT_EQ(rig.cloud.calls(), (Calls{"PUT 6 B #BBBBBB", "PUT 5 A #ABABAB"}));
}

// --- Creating ----------------------------------------------------------------------------------

TEST(CloudSyncCreate, ANewPresetIsCreatedOnceAndItsResultShownWhenKnown) {
  SyncRig rig;
  const int64_t changesBefore = rig.configChanges;
  rig.create("Custom 1", "#121212");
  rig.settle();
  EXPECT_EQ(rig.toast(), "Saved \"Custom 1\" to Cloud");
  EXPECT_EQ(rig.idOf("Custom 1"), 101);
  EXPECT_GT(rig.configChanges, changesBefore);  // the id is saved
  EXPECT_GT(rig.repaints, 0);

  rig.wait(milliseconds(2000));  // the frame's debounced upload finds nothing left to send
  EXPECT_EQ(rig.cloud.calls(), Calls{"POST Custom 1 #121212"});
}

TEST(CloudSyncCreate, AFailedCreationIsReportedAndTheNextChangeCreatesTheCopy) {
  SyncRig rig;
  rig.cloud.failNextPosts(1);
  rig.create("Custom 1", "#121212");
  rig.settle();
  EXPECT_EQ(rig.toast(), "Cloud backup failed: disk full (error)");
  EXPECT_EQ(rig.idOf("Custom 1"), 0);

  rig.edit("Custom 1", "#343434");
  rig.wait(milliseconds(800));
  EXPECT_EQ(rig.cloud.calls(), (Calls{"POST Custom 1 #121212", "POST Custom 1 #343434"}));
  EXPECT_EQ(rig.idOf("Custom 1"), 101);
}

// Changes made while the creation is on its way wait for its id (or create the copy when the
// creation failed); only the latest settings follow, once.
TEST(CloudSyncCreate, ChangesDuringTheCreationWaitForItAndSendOnlyTheLatest) {
  struct Case {
    bool creationFails;
    Calls expected;
  };
  const Case cases[] = {
      {false, {"POST Custom 1 #000001", "PUT 101 Custom 1 #000003"}},
      {true, {"POST Custom 1 #000001", "POST Custom 1 #000003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.creationFails ? "creation fails" : "creation succeeds");
    SyncRig rig(Threads::Real);
    if (c.creationFails) rig.cloud.failNextPosts(1);
    rig.cloud.holdCallsStartingWith("POST");
    rig.create("Custom 1", "#000001");
    ASSERT_TRUE(rig.cloud.waitForCalls(1));

    rig.edit("Custom 1", "#000002");
    rig.clock.advance(kCloudUploadDelay);
    ASSERT_TRUE(rig.real().waitForFinished(1));  // the first pause's timer
    rig.drain();
    rig.edit("Custom 1", "#000003");
    rig.clock.advance(kCloudUploadDelay);
    ASSERT_TRUE(rig.real().waitForFinished(2));  // and the second's
    rig.drain();
    EXPECT_EQ(rig.cloud.calls().size(), 1u);  // nothing overtook the creation

    rig.cloud.openGate();
    ASSERT_TRUE(rig.pump());  // the creation and the follow-up
    EXPECT_EQ(rig.cloud.calls(), c.expected);
    EXPECT_EQ(rig.idOf("Custom 1"), 101);
  }
}

// --- Deleting ----------------------------------------------------------------------------------

TEST(CloudSyncDelete, APendingUploadOfADeletedPresetIsDropped) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.edit("A", "#111111");
  rig.remove("A");
  rig.wait(milliseconds(2000));
  EXPECT_EQ(rig.cloud.calls(), Calls{"DELETE 5"});
  EXPECT_FALSE(rig.cloud.has(5));
}

TEST(CloudSyncDelete, APresetDeletedWhileSignedOutIsNotBroughtBackByTheNextDownload) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.signOut();
  rig.remove("A");
  rig.signIn();
  rig.download();  // the download after signing in
  EXPECT_EQ(rig.colorOf("A"), "none");
  EXPECT_EQ(rig.idOf("A"), 0);
  EXPECT_EQ(rig.cloud.calls(), (Calls{"GET", "DELETE 5"}));
  EXPECT_FALSE(rig.cloud.has(5));
}

TEST(CloudSyncDelete, ACopyCreatedForAPresetDeletedMeanwhileIsDeletedAgain) {
  SyncRig rig(Threads::Real);
  rig.cloud.holdCallsStartingWith("POST");
  rig.create("Custom 1", "#121212");
  ASSERT_TRUE(rig.cloud.waitForCalls(1));
  rig.remove("Custom 1");  // no cloud id yet: nothing to delete so far
  rig.cloud.openGate();
  ASSERT_TRUE(rig.pump());
  EXPECT_EQ(rig.cloud.calls(), (Calls{"POST Custom 1 #121212", "DELETE 101"}));
  EXPECT_EQ(rig.idOf("Custom 1"), 0);
  EXPECT_FALSE(rig.cloud.has(101));
  EXPECT_EQ(rig.toast(), "");  // no "Saved" for a preset that is gone
}

TEST(CloudSyncDelete, ADownloadListedBeforeTheDeleteArrivedDoesNotBringThePresetBack) {
  SyncRig rig(Threads::Real);
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.cloud.holdCallsStartingWith("DELETE");
  rig.remove("A");
  ASSERT_TRUE(rig.cloud.waitForCalls(1));
  rig.download();  // lists A: its delete is still held
  ASSERT_TRUE(rig.real().waitForFinished(1));
  rig.drain();
  EXPECT_EQ(rig.colorOf("A"), "none");
  EXPECT_EQ(rig.idOf("A"), 0);
  rig.cloud.openGate();
  ASSERT_TRUE(rig.pump());
  EXPECT_FALSE(rig.cloud.has(5));
}

// --- Renaming ----------------------------------------------------------------------------------

TEST(CloudSyncRename, APendingUploadFollowsTheNewName) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.edit("A", "#111111");
  rig.rename("A", "B");
  rig.wait(milliseconds(2000));
  EXPECT_EQ(rig.cloud.calls(), Calls{"PUT 5 B #111111"});
  EXPECT_EQ(rig.idOf("B"), 5);
  EXPECT_EQ(rig.idOf("A"), 0);
}

TEST(CloudSyncRename, ACreationUnderWayEndsUnderTheNewName) {
  SyncRig rig(Threads::Real);
  rig.cloud.holdCallsStartingWith("POST");
  rig.create("Custom 1", "#121212");
  ASSERT_TRUE(rig.cloud.waitForCalls(1));
  rig.rename("Custom 1", "Sniper");
  rig.cloud.openGate();
  ASSERT_TRUE(rig.pump());
  EXPECT_EQ(rig.cloud.calls(), (Calls{"POST Custom 1 #121212", "PUT 101 Sniper #121212"}));
  EXPECT_EQ(rig.idOf("Sniper"), 101);
  EXPECT_EQ(rig.idOf("Custom 1"), 0);
  EXPECT_EQ(rig.toast(), "Saved \"Sniper\" to Cloud");
}

TEST(CloudSyncRename, ARenameMadeSignedOutIsNotUndoneByTheNextDownload) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.signOut();
  rig.rename("A", "B");
  rig.signIn();
  rig.download();
  EXPECT_EQ(rig.colorOf("A"), "none");
  EXPECT_EQ(rig.cloud.calls(), (Calls{"GET", "PUT 5 B #000000"}));
}

// --- Failed updates ----------------------------------------------------------------------------

TEST(CloudSyncUpdate, AnUpdateAnswered404ForgetsTheIdAndTheNextChangeCreatesACopy) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);  // the service no longer has 5
  rig.edit("A", "#111111");
  const int64_t changesBefore = rig.configChanges;
  rig.wait(milliseconds(800));
  EXPECT_EQ(rig.idOf("A"), 0);
  EXPECT_GT(rig.configChanges, changesBefore);  // the state file loses the id too

  rig.edit("A", "#222222");
  rig.wait(milliseconds(800));
  EXPECT_EQ(rig.cloud.calls(), (Calls{"PUT 5 A #111111", "POST A #222222"}));
  EXPECT_EQ(rig.idOf("A"), 101);
}

TEST(CloudSyncUpdate, AnUpdateThatFailsOtherwiseKeepsTheId) {
  SyncRig rig;
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.cloud.failNextPuts(1);
  rig.edit("A", "#111111");
  rig.wait(milliseconds(800));
  EXPECT_EQ(rig.idOf("A"), 5);
  rig.edit("A", "#222222");
  rig.wait(milliseconds(800));
  EXPECT_EQ(rig.cloud.calls(), (Calls{"PUT 5 A #111111", "PUT 5 A #222222"}));
}

// --- Downloading -------------------------------------------------------------------------------

TEST(CloudSyncDownload, CloudCopiesReplaceLocalOnesAndNewOnesArrive) {
  SyncRig rig;
  rig.ownPreset("A", "#0000AA");
  rig.ownPreset("B", "#0000BB");
  rig.cloud.add(7, "B", "#BBBBBB");
  rig.cloud.add(8, "C", "#CCCCCC");
  rig.locked([](Editor& e) {
    e.state.activePreset = "B";
    e.state.config = colored("#0000BB");
  });
  startCloudDownload(*rig.ed);
  rig.settle();

  EXPECT_EQ(rig.colorOf("A"), "#0000AA");
  EXPECT_EQ(rig.colorOf("B"), "#BBBBBB");
  EXPECT_EQ(rig.colorOf("C"), "#CCCCCC");
  EXPECT_EQ(rig.idOf("A"), 0);
  EXPECT_EQ(rig.idOf("B"), 7);
  EXPECT_EQ(rig.idOf("C"), 8);
  // The live settings stay as they were.
  EXPECT_EQ(rig.locked([](Editor& e) { return e.state.config.color; }), "#0000BB");
  EXPECT_EQ(rig.cloud.calls(), Calls{"GET"});
  EXPECT_GT(rig.configChanges, 0);
  EXPECT_GT(rig.repaints, 0);
}

// A preset whose changes the cloud has not seen yet (pending, made signed out, or a failed
// upload) keeps its settings and is uploaded again.
TEST(CloudSyncDownload, PresetsWithUnsentChangesKeepThemAndAreUploadedAgain) {
  enum class Unsent { Pending, SignedOut, FailedUpload };
  for (const Unsent unsent : {Unsent::Pending, Unsent::SignedOut, Unsent::FailedUpload}) {
    SCOPED_TRACE(static_cast<int>(unsent));
    SyncRig rig;
    rig.ownPreset("A", "#000000", 5);
    rig.cloud.add(5, "A", "#000000");
    if (unsent == Unsent::SignedOut) rig.signOut();
    if (unsent == Unsent::FailedUpload) rig.cloud.failNextPuts(1);
    rig.edit("A", "#111111");
    if (unsent == Unsent::FailedUpload) rig.wait(milliseconds(800));
    if (unsent == Unsent::SignedOut) rig.signIn();

    rig.download();
    EXPECT_EQ(rig.colorOf("A"), "#111111");
    rig.wait(milliseconds(2000));
    EXPECT_EQ(rig.cloud.colorOf(5), "#111111");
    const Calls calls = rig.cloud.calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "PUT 5 A #111111");
  }
}

// A download that links a preset to its cloud namesake while the preset's creation runs: the
// copy the creation made is dropped and the namesake updated, so one copy remains.
TEST(CloudSyncDownload, ACreationOvertakenByADownloadLeavesOneCopy) {
  SyncRig rig(Threads::Real);
  rig.cloud.add(50, "Custom 1", "#000000");
  rig.cloud.holdCallsStartingWith("POST");
  rig.create("Custom 1", "#121212");
  ASSERT_TRUE(rig.cloud.waitForCalls(1));
  rig.download();
  ASSERT_TRUE(rig.real().waitForFinished(1));
  rig.drain();
  EXPECT_EQ(rig.colorOf("Custom 1"), "#121212");  // kept: its creation is under way
  EXPECT_EQ(rig.idOf("Custom 1"), 50);
  rig.cloud.openGate();
  ASSERT_TRUE(rig.pump());
  EXPECT_EQ(rig.cloud.calls(),
            (Calls{"POST Custom 1 #121212", "GET", "DELETE 101", "PUT 50 Custom 1 #121212"}));
  EXPECT_EQ(rig.idOf("Custom 1"), 50);
  EXPECT_FALSE(rig.cloud.has(101));
}

TEST(CloudSyncDownload, NothingIsMergedForAnAccountSignedOutMeanwhileOrWhenItFails) {
  SyncRig rig(Threads::Real);
  rig.cloud.add(8, "C", "#CCCCCC");
  rig.cloud.holdCallsStartingWith("GET");
  rig.download();
  ASSERT_TRUE(rig.cloud.waitForCalls(1));
  rig.signOut();
  rig.cloud.openGate();
  ASSERT_TRUE(rig.pump());
  EXPECT_EQ(rig.colorOf("C"), "none");

  SyncRig unreachable;
  unreachable.locked([](Editor& e) {
    e.api = makeClient("http://127.0.0.1:" + std::to_string(FakeHttpServer::unusedPort()), "token");
  });
  unreachable.ownPreset("A", "#0000AA");
  unreachable.download();
  EXPECT_EQ(unreachable.colorOf("A"), "#0000AA");
  EXPECT_EQ(unreachable.configChanges, 0);
}

// --- Flushing at quit --------------------------------------------------------------------------

TEST(CloudSyncFlush, UnsentChangesGoAtOnceAndTheFlushWaitsForThem) {
  SyncRig rig(Threads::Real);
  rig.ownPreset("A", "#000000", 5);
  rig.ownPreset("B", "#000000", 6);
  rig.ownPreset("C", "#000000", 7);
  rig.cloud.add(5, "A", "#000000");
  rig.cloud.add(6, "B", "#000000");
  rig.cloud.add(7, "C", "#000000");
  rig.edit("A", "#AAAAAA");  // dropped from the pause by B's edit, still unsent
  rig.edit("B", "#BBBBBB");  // pending
  rig.remove("C");           // its delete may still be on its way
  EXPECT_TRUE(flushCloudSync(*rig.ed, timeAfter(rig.clock.now(), std::chrono::hours(1))));
  EXPECT_EQ(rig.cloud.colorOf(5), "#AAAAAA");
  EXPECT_EQ(rig.cloud.colorOf(6), "#BBBBBB");
  EXPECT_FALSE(rig.cloud.has(7));
  EXPECT_EQ(rig.cloud.calls().size(), 3u);
}

TEST(CloudSyncFlush, TheFlushGivesUpAtItsDeadline) {
  SyncRig rig(Threads::Real);
  rig.ownPreset("A", "#000000", 5);
  rig.cloud.add(5, "A", "#000000");
  rig.cloud.holdCallsStartingWith("PUT");
  rig.edit("A", "#AAAAAA");
  const Clock::TimePoint deadline = timeAfter(rig.clock.now(), kCloudFlushLimit);
  std::atomic<bool> finished{true};
  std::thread quit([&] { finished = flushCloudSync(*rig.ed, deadline); });
  ASSERT_TRUE(rig.cloud.waitForCalls(1));
  rig.clock.advance(kCloudFlushLimit);
  quit.join();
  EXPECT_FALSE(finished);
  rig.cloud.openGate();
}

// --- Through the editor's frame ----------------------------------------------------------------

AppState signedInState() {
  AppState s = defaultAppState();
  s.authToken = "token";
  s.authUser = "ann";
  return s;
}

// The new-preset button creates the cloud copy once: the frame's debounced upload that follows
// the creation finds nothing left to send.
TEST(CloudSyncThroughTheFrame, TheNewPresetButtonCreatesOneCloudCopy) {
  testing::EditorHarness h(signedInState(), {.start = false, .fakeService = true});
  h.server->setReply(201, R"({"id": 41, "name": "Custom 1"})");
  h.run(testing::clickAt(testing::headerGeometry(*h.fonts, 960, true).newButton));
  h.run("wait 3000");
  const std::vector<RecordedRequest> reqs = h.server->requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].method, "POST");
  EXPECT_EQ(h.state.cloudIds.at("Custom 1"), 41);
}

// An edit of an own preset made while signed out is kept in the preset, so switching away and
// back brings it back.
TEST(CloudSyncThroughTheFrame, EditsMadeSignedOutSurviveAPresetSwitch) {
  AppState s = defaultAppState();
  s.customPresets["Mine"] = s.config;
  s.activePreset = "Mine";
  testing::EditorHarness h(s, {.start = false});
  {
    h.editor().colorHexInput = "#123456";
    h.editor().commitColorHex();
  }
  const HeaderLayout g = testing::headerGeometry(*h.fonts, 960, false);
  const PresetMenuLayout m = testing::presetMenuGeometry(g);
  h.run(testing::clickAt(g.presetSelector) + testing::clickAt(m.builtInRows.at(0)));
  EXPECT_EQ(h.state.activePreset, "Default Cyan");
  h.run(testing::clickAt(g.presetSelector) + testing::clickAt(m.ownRow(0)));
  EXPECT_EQ(h.state.activePreset, "Mine");
  EXPECT_EQ(h.state.config.color, "#123456");
}

}  // namespace
}  // namespace pinmark
