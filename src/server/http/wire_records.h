// The JSON form of every reply record, member names as the program reads them. The client's
// own records are used where the service sends exactly them; crosshairs are written from the
// stored rows (settings as stored text, plus is_public and created_at, which the program
// ignores).
#pragma once

#include <string>
#include <vector>

#include "api/records.h"
#include "server/storage/records.h"

namespace pinmark::server {

void appendCrosshairJson(std::string& out, const CrosshairRecord& c);
std::string crosshairJson(const CrosshairRecord& c);
std::string crosshairListJson(const std::vector<CrosshairRecord>& items);
std::string pageJson(const CrosshairPage& page, int64_t pageNumber, int64_t limit);

std::string authResponseJson(const AuthResponse& r);
std::string userProfileJson(const UserProfile& p);
std::string likeReplyJson(const LikeReply& r);
std::string googleStartJson(const GoogleStartResponse& r);
std::string googleCheckJson(const GoogleCheckResponse& r);

// "2024-05-01T13:45:09Z" for milliseconds since the Unix epoch.
std::string formatUtc(int64_t millis);

}  // namespace pinmark::server
