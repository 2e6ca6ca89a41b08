// The tray of the session: a StatusNotifierItem on the D-Bus session bus when one is there.
#pragma once

#include <functional>
#include <memory>

#include "host/linux/tray.h"

namespace pinmark::linux_host {

// Null (after one line in the log) when there is no session bus to show it on.
std::unique_ptr<Tray> makeSessionTray(const std::function<void(int command)>& onCommand);

}  // namespace pinmark::linux_host
