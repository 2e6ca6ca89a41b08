// The notification-area icon of the editor window and its popup menu.
// windows.h (through host_windows.h) must come before shellapi.h.
#include "host/win32/host_windows.h"
//
#include <shellapi.h>

#include <cwchar>
#include <iterator>

namespace pinmark::win32 {

namespace {

constexpr UINT kTrayId = 1;

NOTIFYICONDATAW trayEntry(HWND editor) {
  NOTIFYICONDATAW nid{};
  static_assert(sizeof(nid) == 976);
  nid.cbSize = sizeof(nid);
  nid.hWnd = editor;
  nid.uID = kTrayId;
  return nid;
}

}  // namespace

bool addTrayIcon(HWND editor, HICON icon) {
  NOTIFYICONDATAW nid = trayEntry(editor);
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = messageNumber(HostMessage::TrayCallback);
  nid.hIcon = icon;
  std::wcsncpy(nid.szTip, kEditorTitle, std::size(nid.szTip) - 1);
  return Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
}

void removeTrayIcon(HWND editor) {
  NOTIFYICONDATAW nid = trayEntry(editor);
  Shell_NotifyIconW(NIM_DELETE, &nid);
}

void showTrayMenu(HWND editor, const std::wstring& toggleLabel) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return;
  AppendMenuW(menu, MF_STRING, kIdTrayOpen, L"Open Pinmark");
  AppendMenuW(menu, MF_STRING, kIdTrayToggle, toggleLabel.c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kIdTrayQuit, L"Quit");
  POINT pt{};
  GetCursorPos(&pt);
  SetForegroundWindow(editor);  // so the menu closes when the user clicks elsewhere
  TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN, pt.x, pt.y, 0, editor, nullptr);
  DestroyMenu(menu);
}

}  // namespace pinmark::win32
