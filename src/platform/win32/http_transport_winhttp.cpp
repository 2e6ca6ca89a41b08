// The HTTP transport on WinHTTP with the system's proxy settings and certificate checks.
// WinHTTP's own timeouts do not bound a server that accepts and then stays silent, so each
// request runs asynchronously: the calling thread starts one step at a time and waits for its
// completion only until the whole-request deadline, then closes the request handle. The state
// the completion callback writes belongs to the request handle: the callback frees it when
// WinHTTP reports the handle closing (its last notification), so no callback can touch freed
// memory and the caller never waits for a cancelled operation to wind down.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/http_transport.h"
#include "platform/win32/utf16.h"
#include "platform/win32/winhttp_api.h"

#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

namespace pinmark {

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kReadChunk = 64 * 1024;

// What one request shares with the completion callback. Written by the callback before it
// signals `step`; read by the waiting thread only after a wait for that step succeeded, and
// never after the request handle was closed (the callback deletes it then).
struct RequestState {
  HANDLE step = nullptr;  // auto-reset: one completion arrived
  DWORD completion = 0;   // WINHTTP_CALLBACK_STATUS_* of the last completion
  DWORD bytes = 0;        // bytes of the last read
  DWORD error = 0;        // error of a failed step
  std::string body;       // the request body, kept until the handle is closed
  std::unique_ptr<char[]> buffer{new char[kReadChunk]};

  RequestState() { step = CreateEventW(nullptr, FALSE, FALSE, nullptr); }
  ~RequestState() {
    if (step) CloseHandle(step);
  }
};

void CALLBACK onRequestStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID info,
                              DWORD infoLength) {
  auto* state = reinterpret_cast<RequestState*>(context);
  if (state == nullptr) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      state->completion = status;
      SetEvent(state->step);
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      state->completion = status;
      state->bytes = infoLength;
      SetEvent(state->step);
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: {
      state->completion = status;
      const auto* result = static_cast<const WINHTTP_ASYNC_RESULT*>(info);
      state->error = result != nullptr ? result->dwError : ERROR_WINHTTP_INTERNAL_ERROR;
      SetEvent(state->step);
      break;
    }
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      delete state;
      break;
    default:
      break;
  }
}

std::string winhttpErrorText(DWORD error) {
  switch (error) {
    case ERROR_WINHTTP_CANNOT_CONNECT:
      return "cannot connect";
    case ERROR_WINHTTP_CONNECTION_ERROR:
      return "connection reset";
    case ERROR_WINHTTP_NAME_NOT_RESOLVED:
      return "name not resolved";
    case ERROR_WINHTTP_TIMEOUT:
      return "timed out";
    case ERROR_WINHTTP_REDIRECT_FAILED:
      return "too many redirects";
    case ERROR_WINHTTP_SECURE_FAILURE:
      return "secure connection failed";
    default:
      return "WinHTTP error " + std::to_string(error);
  }
}

// The announced Content-Length, or -1 when there is none.
int64_t contentLength(const WinHttpApi& api, HINTERNET request) {
  wchar_t text[32];
  DWORD size = sizeof text;
  if (!api.queryHeaders(request, WINHTTP_QUERY_CONTENT_LENGTH, nullptr, text, &size, nullptr)) {
    return -1;
  }
  int64_t n = 0;
  const size_t count = size / sizeof(wchar_t);
  if (count == 0) return -1;
  for (size_t i = 0; i < count; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return -1;
    if (n > (INT64_MAX - 9) / 10) return -1;
    n = n * 10 + (text[i] - L'0');
  }
  return n;
}

std::string locationHeader(const WinHttpApi& api, HINTERNET request) {
  DWORD size = 0;
  api.queryHeaders(request, WINHTTP_QUERY_LOCATION, nullptr, nullptr, &size, nullptr);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0 || size > 64 * 1024) return {};
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  if (!api.queryHeaders(request, WINHTTP_QUERY_LOCATION, nullptr, text.data(), &size, nullptr)) {
    return {};
  }
  text.resize(size / sizeof(wchar_t));
  return utf16ToUtf8(text);
}

class WinHttpTransport final : public HttpTransport {
 public:
  // WinHTTP is loaded and its session opened with the first request: a run that sends none
  // never loads it.
  explicit WinHttpTransport(HttpTransportOptions options) : HttpTransport(options) {}
  ~WinHttpTransport() override {
    if (session_ != nullptr) winHttpApi()->closeHandle(session_);
  }
  WinHttpTransport(const WinHttpTransport&) = delete;
  WinHttpTransport& operator=(const WinHttpTransport&) = delete;

 protected:
  // One request and its reply, without following redirects. location receives the Location
  // header of a reply that has one.
  HttpOutcome exchange(const HttpRequest& request, Clock::time_point deadline,
                       std::string& location) const override {
    HttpOutcome out;
    auto fail = [&out](HttpFailureStage stage, std::string text) {
      out.ok = false;
      out.stage = stage;
      out.failure = std::move(text);
      return out;
    };
    const WinHttpApi* const loaded = winHttpApi();
    if (loaded == nullptr) return fail(HttpFailureStage::Build, "cannot load WinHTTP");
    const WinHttpApi& api = *loaded;
    std::call_once(sessionOpened_, [&] {
      session_ = api.open(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, nullptr, nullptr,
                          WINHTTP_FLAG_ASYNC);
      if (session_ == nullptr) {
        session_ = api.open(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr,
                            WINHTTP_FLAG_ASYNC);
      }
    });
    if (session_ == nullptr) return fail(HttpFailureStage::Build, "cannot start WinHTTP");

    // Send has checked the request; what is left to refuse is text that is not UTF-8.
    const std::optional<std::wstring> wideUrl = utf8ToUtf16(request.url);
    if (!wideUrl) return fail(HttpFailureStage::Build, "invalid URL \"" + request.url + "\"");
    const std::wstring& url = *wideUrl;
    URL_COMPONENTS parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = static_cast<DWORD>(-1);
    parts.dwUrlPathLength = static_cast<DWORD>(-1);
    parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    parts.dwSchemeLength = static_cast<DWORD>(-1);
    if (!api.crackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
      return fail(HttpFailureStage::Build, "invalid URL \"" + request.url + "\"");
    }
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
    object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (object.empty()) object = L"/";
    const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    const std::optional<std::wstring> method = utf8ToUtf16(request.method);
    std::wstring headers;
    for (const auto& [name, value] : request.headers) {
      const std::optional<std::wstring> wideName = utf8ToUtf16(name);
      const std::optional<std::wstring> wideValue = utf8ToUtf16(value);
      if (!wideName || !wideValue) {
        return fail(HttpFailureStage::Build, "invalid header field value for \"" + name + "\"");
      }
      headers += *wideName + L": " + *wideValue + L"\r\n";
    }
    if (!method) return fail(HttpFailureStage::Build, "invalid method \"" + request.method + "\"");

    auto remainingMs = [deadline]() -> DWORD {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      return left <= 0 ? 0 : static_cast<DWORD>(std::min<int64_t>(left, 0x7fffffff));
    };

    HINTERNET connection = api.connect(session_, host.c_str(), parts.nPort, 0);
    if (connection == nullptr) {
      return fail(HttpFailureStage::Build, winhttpErrorText(GetLastError()));
    }
    HINTERNET handle =
        api.openRequest(connection, method->c_str(), object.c_str(), nullptr, WINHTTP_NO_REFERER,
                        WINHTTP_DEFAULT_ACCEPT_TYPES,
                        (secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE |
                            WINHTTP_FLAG_ESCAPE_DISABLE_QUERY);
    if (handle == nullptr) {
      const DWORD err = GetLastError();
      api.closeHandle(connection);
      return fail(HttpFailureStage::Build, winhttpErrorText(err));
    }

    auto* state = new RequestState();
    state->body = request.body;
    DWORD_PTR context = reinterpret_cast<DWORD_PTR>(state);
    api.setOption(handle, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof context);
    api.setStatusCallback(handle, &onRequestStatus,
                          WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES, 0);
    // Redirects are followed by HttpTransport::Send: WinHTTP itself would send the bearer
    // token on to any host a redirect names.
    DWORD noRedirects = WINHTTP_DISABLE_REDIRECTS;
    api.setOption(handle, WINHTTP_OPTION_DISABLE_FEATURE, &noRedirects, sizeof noRedirects);
    // WinHTTP's own step timeouts never outlast the deadline either: some implementations wait
    // for a pending step to end before a closed handle lets go.
    const int stepMs = static_cast<int>(std::min<int64_t>(options().deadline.count(), 0x7fffffff));
    api.setTimeouts(handle, stepMs, stepMs, stepMs, stepMs);

    // Waits for the step just started; false on an error or when the deadline passes.
    bool timedOut = false;
    auto awaitStep = [&](DWORD expected) {
      const DWORD wait = WaitForSingleObject(state->step, remainingMs());
      if (wait != WAIT_OBJECT_0) {
        timedOut = true;
        return false;
      }
      return state->completion == expected;
    };

    bool replyArrived = false;
    bool sent = false;
    const auto bodyLength = static_cast<DWORD>(state->body.size());
    if (api.sendRequest(handle, headers.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : headers.c_str(),
                        static_cast<DWORD>(headers.size()),
                        bodyLength ? state->body.data() : WINHTTP_NO_REQUEST_DATA, bodyLength,
                        bodyLength, context)) {
      if (awaitStep(WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE)) {
        if (api.receiveResponse(handle, nullptr)) {
          sent = awaitStep(WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE);
        } else {
          state->error = GetLastError();
        }
      }
    } else {
      state->error = GetLastError();
    }

    if (sent) {
      replyArrived = true;
      DWORD code = 0;
      DWORD size = sizeof code;
      api.queryHeaders(handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr,
                       &code, &size, nullptr);
      const int64_t announced = contentLength(api, handle);
      if (isFollowedRedirect(static_cast<int>(code))) location = locationHeader(api, handle);
      std::string body;
      for (;;) {
        // Some WinHTTP implementations wait inside WinHttpReadData itself: bound that wait by
        // what is left of the deadline too.
        DWORD left = remainingMs();
        if (left == 0) {
          timedOut = true;
          break;
        }
        api.setOption(handle, WINHTTP_OPTION_RECEIVE_TIMEOUT, &left, sizeof left);
        if (!api.readData(handle, state->buffer.get(), kReadChunk, nullptr)) {
          state->error = GetLastError();
          break;
        }
        if (!awaitStep(WINHTTP_CALLBACK_STATUS_READ_COMPLETE)) break;
        const DWORD n = state->bytes;
        if (n == 0) {
          if (announced >= 0 && static_cast<uint64_t>(announced) > body.size()) {
            finish(api, handle, connection, state);
            return fail(HttpFailureStage::Body,
                        "reading the reply body: the connection ended before the body did");
          }
          finish(api, handle, connection, state);
          out.ok = true;
          out.response.status = static_cast<int>(code);
          out.response.body = std::move(body);
          return out;
        }
        if (n > options().bodyLimit - body.size()) {
          finish(api, handle, connection, state);
          return fail(HttpFailureStage::Body, httpBodyLimitText(options().bodyLimit));
        }
        body.append(state->buffer.get(), n);
      }
    }

    const DWORD error = timedOut ? 0 : state->error;
    finish(api, handle, connection, state);
    if (!replyArrived) {
      return fail(HttpFailureStage::NoReply, timedOut ? "timed out" : winhttpErrorText(error));
    }
    if (timedOut) {
      return fail(HttpFailureStage::Body, "reading the reply body: the request deadline passed");
    }
    if (error == ERROR_WINHTTP_TIMEOUT || error == WSAETIMEDOUT) {
      return fail(HttpFailureStage::Body, "reading the reply body: the request deadline passed");
    }
    if (error == ERROR_WINHTTP_CONNECTION_ERROR || error == ERROR_WINHTTP_OPERATION_CANCELLED) {
      return fail(HttpFailureStage::Body,
                  "reading the reply body: the connection ended before the body did");
    }
    return fail(HttpFailureStage::Body, "reading the reply body: " + winhttpErrorText(error));
  }

 private:
  // Closes the request, cancelling whatever is pending; its state must not be used after this.
  static void finish(const WinHttpApi& api, HINTERNET handle, HINTERNET connection,
                     RequestState*& state) {
    state = nullptr;
    api.closeHandle(handle);
    api.closeHandle(connection);
  }

  // Opened once, by the first request of any thread; requests after it only read it.
  mutable std::once_flag sessionOpened_;
  mutable HINTERNET session_ = nullptr;
};

}  // namespace

std::shared_ptr<HttpTransport> makeHttpTransport(HttpTransportOptions options) {
  return std::make_shared<WinHttpTransport>(options);
}

}  // namespace pinmark
