// The start at login is a Windows entry; elsewhere it is not offered.
#include "platform/start_at_login.h"

namespace pinmark {

LoginStart readLoginStart() {
  return LoginStart::Unsupported;
}

Status setLoginStart(bool) {
  return Status::fail("starting at login is not offered on this system");
}

}  // namespace pinmark
