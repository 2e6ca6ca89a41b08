/*
 * Looks up a fixed set of WinHTTP functions in winhttp.dll at run time and hands them out as one
 * table. The table is all or nothing: a caller tests one pointer for null and can then call
 * through every member.
 */
#include "platform/win32/winhttp_api.h"

#include <optional>

#include "platform/win32/system_library.h"

namespace pinmark {

const WinHttpApi* winHttpApi() {
  // A local static is initialised once even when threads race here. Failure is kept too, so after
  // one null every later call returns null without another lookup.
  static const std::optional<WinHttpApi> api = []() -> std::optional<WinHttpApi> {
    const HMODULE m = systemLibrary(L"winhttp.dll");
    if (!m) return std::nullopt;
    // Filled by position, so the order must match the fields of WinHttpApi.
    const WinHttpApi a{
        procAddress<decltype(&::WinHttpOpen)>(m, "WinHttpOpen"),
        procAddress<decltype(&::WinHttpCloseHandle)>(m, "WinHttpCloseHandle"),
        procAddress<decltype(&::WinHttpConnect)>(m, "WinHttpConnect"),
        procAddress<decltype(&::WinHttpCrackUrl)>(m, "WinHttpCrackUrl"),
        procAddress<decltype(&::WinHttpOpenRequest)>(m, "WinHttpOpenRequest"),
        procAddress<decltype(&::WinHttpQueryHeaders)>(m, "WinHttpQueryHeaders"),
        procAddress<decltype(&::WinHttpReadData)>(m, "WinHttpReadData"),
        procAddress<decltype(&::WinHttpReceiveResponse)>(m, "WinHttpReceiveResponse"),
        procAddress<decltype(&::WinHttpSendRequest)>(m, "WinHttpSendRequest"),
        procAddress<decltype(&::WinHttpSetOption)>(m, "WinHttpSetOption"),
        procAddress<decltype(&::WinHttpSetStatusCallback)>(m, "WinHttpSetStatusCallback"),
        procAddress<decltype(&::WinHttpSetTimeouts)>(m, "WinHttpSetTimeouts"),
    };
    // A function added to the table must be tested here too, or its null pointer could reach
    // callers.
    const bool complete = a.open && a.closeHandle && a.connect && a.crackUrl && a.openRequest &&
                          a.queryHeaders && a.readData && a.receiveResponse && a.sendRequest &&
                          a.setOption && a.setStatusCallback && a.setTimeouts;
    if (!complete) return std::nullopt;
    return a;
  }();
  return api ? &*api : nullptr;
}

}  // namespace pinmark
