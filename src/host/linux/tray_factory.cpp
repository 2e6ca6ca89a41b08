// The session's tray.
#include "host/linux/tray_factory.h"

#include "base/log.h"

namespace pinmark::linux_host {

Tray* makeSessionTray(const std::function<void(int command)>& /*onCommand*/) {
  LogLine("[Tray] no tray icon: this build has no StatusNotifierItem");
  return nullptr;
}

}  // namespace pinmark::linux_host
