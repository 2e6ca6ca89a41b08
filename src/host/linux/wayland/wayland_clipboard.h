// The clipboard of the Wayland editor window (wl_data_device): the selection's text read
// through a pipe from the client that offers it (at most 1 MiB, waited for at most a second),
// and text of ours offered as the selection, written to whoever asks for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct wl_display;
struct wl_seat;
struct wl_data_device_manager;
struct wl_data_device;
struct wl_data_offer;
struct wl_data_source;

namespace pinmark::linux_host {

class WaylandClipboard {
 public:
  WaylandClipboard(wl_display* display, wl_data_device_manager* manager, wl_seat* seat);
  ~WaylandClipboard();
  WaylandClipboard(const WaylandClipboard&) = delete;
  WaylandClipboard& operator=(const WaylandClipboard&) = delete;

  // The selection as UTF-8 text; empty when there is none or it holds no text.
  std::string text();
  // Offers text as the selection; serial is that of the input event that asked for it.
  void setText(std::string_view utf8, uint32_t serial);

  // For the listeners.
  void onDataOffer(wl_data_offer* offer);
  void onOfferMime(wl_data_offer* offer, const char* mime);
  void onSelection(wl_data_offer* offer);
  void onEnter(wl_data_offer* offer);
  void onLeave();
  void onSend(const char* mime, int fd);
  void onCancelled(wl_data_source* source);

 private:
  struct Offer {
    wl_data_offer* offer = nullptr;
    int rank = 0;  // of its best text type: 0 none, higher better
    std::string mime;
  };
  void dropOffer(wl_data_offer* offer);

  wl_display* display_;
  wl_data_device_manager* manager_;
  wl_data_device* device_ = nullptr;
  std::vector<Offer> offers_;
  wl_data_offer* selection_ = nullptr;
  wl_data_offer* dragged_ = nullptr;  // a drag's offer, never taken
  wl_data_source* source_ = nullptr;
  std::string copied_;
};

}  // namespace pinmark::linux_host
