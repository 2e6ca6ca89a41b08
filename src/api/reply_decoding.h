// Decoding of service replies into records. Members are matched by exact name, failing that
// without regard to case; unknown members are ignored, missing ones leave fields as they are,
// and null leaves a field unchanged (a nested record becomes absent). A member of the wrong type
// or an integer outside the 64-bit range fails the decode, after the other members were read.
#pragma once

#include <vector>

#include "api/records.h"
#include "base/json_reader.h"
#include "base/result.h"

namespace pinmark {

Status decodeReply(const JsonValue& v, CommunityCrosshair& out);
Status decodeReply(const JsonValue& v, std::vector<CommunityCrosshair>& out);
Status decodeReply(const JsonValue& v, PaginatedResponse& out);
Status decodeReply(const JsonValue& v, AuthUser& out);
Status decodeReply(const JsonValue& v, AuthResponse& out);
Status decodeReply(const JsonValue& v, UserProfile& out);
Status decodeReply(const JsonValue& v, GoogleStartResponse& out);
Status decodeReply(const JsonValue& v, GoogleCheckResponse& out);
Status decodeReply(const JsonValue& v, LikeReply& out);
Status decodeReply(const JsonValue& v, ErrorReply& out);

}  // namespace pinmark
