// WinHTTP's functions, looked up when the first request is made rather than imported.
#pragma once

#include <windows.h>
#include <winhttp.h>

namespace pinmark {

struct WinHttpApi {
  decltype(&::WinHttpOpen) open;
  decltype(&::WinHttpCloseHandle) closeHandle;
  decltype(&::WinHttpConnect) connect;
  decltype(&::WinHttpCrackUrl) crackUrl;
  decltype(&::WinHttpOpenRequest) openRequest;
  decltype(&::WinHttpQueryHeaders) queryHeaders;
  decltype(&::WinHttpReadData) readData;
  decltype(&::WinHttpReceiveResponse) receiveResponse;
  decltype(&::WinHttpSendRequest) sendRequest;
  decltype(&::WinHttpSetOption) setOption;
  decltype(&::WinHttpSetStatusCallback) setStatusCallback;
  decltype(&::WinHttpSetTimeouts) setTimeouts;
};

// The functions, loaded at the first call from any thread; null when winhttp.dll or one of
// them is missing.
const WinHttpApi* winHttpApi();

}  // namespace pinmark
