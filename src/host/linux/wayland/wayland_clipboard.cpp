// The Wayland clipboard: offers and their text types, reading the selection through a pipe and
// answering requests for our own.
#include "host/linux/wayland/wayland_clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace pinmark::linux_host {

namespace {

// The text types, best first.
constexpr std::array<const char*, 3> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING",
                                                   "text/plain"};
constexpr size_t kMaxText = size_t{1} << 20;
constexpr std::chrono::milliseconds kWait{1000};

WaylandClipboard& self(void* data) {
  return *static_cast<WaylandClipboard*>(data);
}

int rankOf(const char* mime) {
  for (size_t i = 0; i < kTextTypes.size(); ++i) {
    if (std::strcmp(mime, kTextTypes[i]) == 0) return static_cast<int>(kTextTypes.size() - i);
  }
  return 0;
}

// Milliseconds left until the deadline, at least 0.
int msLeft(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<int64_t>(0, left.count()));
}

const wl_data_offer_listener kOfferListener = [] {
  wl_data_offer_listener l{};
  l.offer = [](void* data, wl_data_offer* offer, const char* mime) {
    self(data).onOfferMime(offer, mime);
  };
  l.source_actions = [](void*, wl_data_offer*, uint32_t) {};
  l.action = [](void*, wl_data_offer*, uint32_t) {};
  return l;
}();

const wl_data_device_listener kDeviceListener = [] {
  wl_data_device_listener l{};
  l.data_offer = [](void* data, wl_data_device*, wl_data_offer* offer) {
    self(data).onDataOffer(offer);
  };
  l.enter = [](void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
               wl_data_offer* offer) { self(data).onEnter(offer); };
  l.leave = [](void* data, wl_data_device*) { self(data).onLeave(); };
  l.motion = [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {};
  l.drop = [](void* data, wl_data_device*) { self(data).onLeave(); };
  l.selection = [](void* data, wl_data_device*, wl_data_offer* offer) {
    self(data).onSelection(offer);
  };
  return l;
}();

const wl_data_source_listener kSourceListener = [] {
  wl_data_source_listener l{};
  l.target = [](void*, wl_data_source*, const char*) {};
  l.send = [](void* data, wl_data_source*, const char* mime, int32_t fd) {
    self(data).onSend(mime, fd);
  };
  l.cancelled = [](void* data, wl_data_source* source) { self(data).onCancelled(source); };
  l.dnd_drop_performed = [](void*, wl_data_source*) {};
  l.dnd_finished = [](void*, wl_data_source*) {};
  l.action = [](void*, wl_data_source*, uint32_t) {};
  return l;
}();

}  // namespace

WaylandClipboard::WaylandClipboard(wl_display* display, wl_data_device_manager* manager,
                                   wl_seat* seat)
    : display_(display), manager_(manager) {
  // A reader that closes its end of the pipe before taking all of our text must not end the
  // program: writes to it fail with EPIPE instead.
  signal(SIGPIPE, SIG_IGN);
  device_ = wl_data_device_manager_get_data_device(manager_, seat);
  wl_data_device_add_listener(device_, &kDeviceListener, this);
}

WaylandClipboard::~WaylandClipboard() {
  for (Offer& o : offers_)
    wl_data_offer_destroy(o.offer);
  if (source_) wl_data_source_destroy(source_);
  if (device_) {
    if (wl_data_device_get_version(device_) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
      wl_data_device_release(device_);
    } else {
      wl_data_device_destroy(device_);
    }
  }
}

// --- Offers --------------------------------------------------------------------------------------

void WaylandClipboard::onDataOffer(wl_data_offer* offer) {
  offers_.push_back({offer, 0, {}});
  wl_data_offer_add_listener(offer, &kOfferListener, this);
}

void WaylandClipboard::onOfferMime(wl_data_offer* offer, const char* mime) {
  const int rank = mime ? rankOf(mime) : 0;
  for (Offer& o : offers_) {
    if (o.offer == offer && rank > o.rank) {
      o.rank = rank;
      o.mime = mime;
    }
  }
}

void WaylandClipboard::dropOffer(wl_data_offer* offer) {
  const auto it = std::find_if(offers_.begin(), offers_.end(),
                               [&](const Offer& o) { return o.offer == offer; });
  if (it == offers_.end()) return;
  wl_data_offer_destroy(it->offer);
  offers_.erase(it);
}

void WaylandClipboard::onSelection(wl_data_offer* offer) {
  // The offer before is gone for good; a drag's lives until its leave.
  if (selection_ && selection_ != offer) dropOffer(selection_);
  selection_ = offer;
}

void WaylandClipboard::onEnter(wl_data_offer* offer) {
  if (dragged_ && dragged_ != offer) dropOffer(dragged_);
  dragged_ = offer;
}

void WaylandClipboard::onLeave() {
  if (dragged_ && dragged_ != selection_) dropOffer(dragged_);
  dragged_ = nullptr;
}

// --- Reading -------------------------------------------------------------------------------------

std::string WaylandClipboard::text() {
  // Asking ourselves would wait for an answer only this thread can give.
  if (source_) return copied_;
  const auto it = std::find_if(offers_.begin(), offers_.end(),
                               [&](const Offer& o) { return o.offer == selection_; });
  if (it == offers_.end() || it->rank == 0) return {};
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  wl_data_offer_receive(it->offer, it->mime.c_str(), fds[1]);
  close(fds[1]);
  wl_display_flush(display_);
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  char buf[4096];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, msLeft(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;  // no answer in time
    const ssize_t n = read(fds[0], buf, sizeof(buf));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the offering client closed its end: all there
    if (out.size() + static_cast<size_t>(n) > kMaxText) {
      out.clear();  // too long to be anything the editor takes
      break;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  return out;
}

// --- Offering ------------------------------------------------------------------------------------

void WaylandClipboard::setText(std::string_view utf8, uint32_t serial) {
  if (source_) wl_data_source_destroy(source_);
  copied_ = utf8;
  source_ = wl_data_device_manager_create_data_source(manager_);
  wl_data_source_add_listener(source_, &kSourceListener, this);
  for (const char* type : kTextTypes)
    wl_data_source_offer(source_, type);
  wl_data_device_set_selection(device_, source_, serial);
}

void WaylandClipboard::onSend(const char* mime, int fd) {
  if (mime && rankOf(mime) > 0) {
    // Written without blocking the window for long: a reader that takes nothing for a second
    // gets what was written by then.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    size_t done = 0;
    while (done < copied_.size()) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, msLeft(deadline)) <= 0) break;
      const ssize_t n = write(fd, copied_.data() + done, copied_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
  }
  close(fd);
}

void WaylandClipboard::onCancelled(wl_data_source* source) {
  // Another client's selection replaced ours (sources replaced by our own are destroyed and
  // hear nothing more).
  if (source != source_) return;
  wl_data_source_destroy(source_);
  source_ = nullptr;
  copied_.clear();
}

}  // namespace pinmark::linux_host
