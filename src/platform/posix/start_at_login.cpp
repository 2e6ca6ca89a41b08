// The start at login is a Windows entry; elsewhere it is not offered.
#include "platform/start_at_login.h"

namespace pinmark {

LoginStart ReadLoginStart() {
  return LoginStart::Unsupported;
}

Status SetLoginStart(bool) {
  return Status::Fail("starting at login is not offered on this system");
}

}  // namespace pinmark
