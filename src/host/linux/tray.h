// The tray icon as the Linux host uses it: shown and taken away again; its menu reports the
// tray commands. Implementations: the StatusNotifierItem over D-Bus, or none.
#pragma once

#include <string_view>

namespace pinmark::linux_host {

class Tray {
 public:
  Tray() = default;
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;
  virtual ~Tray() = default;

  virtual void add() = 0;
  virtual void remove() = 0;
  // The menu's toggle item names the key bound to it.
  virtual void setToggleLabel(std::string_view /*label*/) {}
  // The descriptor to wait on and the work to do when it is ready (-1: none).
  virtual int fd() = 0;
  virtual void process() = 0;
};

}  // namespace pinmark::linux_host
