// Requests, replies and request-target parsing.
#include "server/http/message.h"

#include "base/json_text.h"
#include "base/text.h"

namespace pinmark::server {

namespace {

// Splits a request target into decoded segments and query pairs, and builds JSON replies.
// Splitting comes first and decoding second, piece by piece, so an escaped separator stays inside
// its piece. Each decoded piece must also pass the text check, or the whole target is refused.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decoded text must be UTF-8 without NUL: stores would otherwise refuse it (PostgreSQL) or
// cut it short (C strings), so a value could mean one thing here and another there.
bool cleanText(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t len = 1;
    // decodeUtf8 sets len to the size of the sequence it read, which is how far the loop then
    // moves.
    if (s[i] == '\0' || decodeUtf8(s, i, len) < 0) return false;
    i += len;
  }
  return true;
}

// %XX escapes decoded; in query components '+' is a space.
bool percentDecode(std::string_view in, bool plusIsSpace, std::string& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '%') {
      // Both digits must lie inside the input: "%41" passes with i = 0 and size 3, "%4" is
      // refused.
      if (i + 2 >= in.size()) return false;
      const int hi = hexValue(in[i + 1]);
      const int lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  // Checked after decoding, since an escape such as %00 only shows what it stands for then.
  return cleanText(out);
}

}  // namespace

const std::string* Request::queryValue(std::string_view name) const {
  for (const auto& [key, value] : query) {
    if (key == name) return &value;
  }
  return nullptr;
}

Reply jsonReply(int status, std::string body) {
  Reply r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

// The message goes through the JSON string formatter, so quotes in it cannot end the value early.
Reply errorReply(int status, std::string_view message) {
  std::string body = "{\"error\":";
  appendJsonString(body, message);
  body.push_back('}');
  return jsonReply(status, std::move(body));
}

// On false the two output lists may be partly filled, so callers must not use them.
bool parseTarget(std::string_view target, std::vector<std::string>& segments,
                 std::vector<std::pair<std::string, std::string>>& query) {
  segments.clear();
  query.clear();
  if (target.empty() || target.front() != '/') return false;
  const size_t q = target.find('?');
  std::string_view path = target.substr(0, q);
  std::string_view rawQuery =
      q == std::string_view::npos ? std::string_view{} : target.substr(q + 1);
  // A '#' ends the query: "?x=1#top" gives x = 1.
  if (const size_t hash = rawQuery.find('#'); hash != std::string_view::npos) {
    rawQuery = rawQuery.substr(0, hash);
  }

  path.remove_prefix(1);
  std::string decoded;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view seg = path.substr(0, slash);
    // For "/a/b%2Fc" the split has already happened, so the result is the two segments "a" and
    // "b/c".
    if (!percentDecode(seg, false, decoded)) return false;
    // Empty segments ("//", a trailing "/") carry no meaning and are skipped.
    if (!decoded.empty()) segments.push_back(decoded);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }

  while (!rawQuery.empty()) {
    const size_t amp = rawQuery.find('&');
    const std::string_view pair = rawQuery.substr(0, amp);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      std::string key, value;
      if (!percentDecode(pair.substr(0, eq), true, key)) return false;
      // Only the first '=' separates, so "a=b=c" gives the value "b=c"; a key without '=' is kept
      // with an empty value.
      if (eq != std::string_view::npos && !percentDecode(pair.substr(eq + 1), true, value)) {
        return false;
      }
      query.emplace_back(std::move(key), std::move(value));
    }
    if (amp == std::string_view::npos) break;
    rawQuery.remove_prefix(amp + 1);
  }
  return true;
}

}  // namespace pinmark::server
