// X protocol errors: logged instead of ending the process (Xlib's default), and caught around
// requests that may fail on some servers.
#pragma once

#include <functional>

struct _XDisplay;

namespace pinmark::linux_host {

// Installs the process-wide handler that logs each error.
void installXErrorHandler();

// Runs request and waits for the server's answer; false when it answered with an error.
bool withXErrorsCaught(_XDisplay* dpy, const std::function<void()>& request);

}  // namespace pinmark::linux_host
