// What a second start of the program asks the running one over the single-instance socket: one
// short line naming an action, and the running instance's one-line answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/host_messages.h"

namespace pinmark::linux_host {

enum class InstanceAction { ShowEditor, ToggleOverlay, NextPreset };

// "show-editor", "toggle-overlay", "next-preset" (the names of the --action option).
std::optional<InstanceAction> actionFromName(std::string_view name);
std::string_view actionName(InstanceAction action);

// The message the running instance posts for an action.
HostMessage hostMessageFor(InstanceAction action);

// Requests longer than this are refused unread.
inline constexpr size_t kMaxInstanceRequest = 64;

// "pinmark <action-name>\n".
std::string formatInstanceRequest(InstanceAction action);
// The action of a complete request; nothing for anything else (unknown names, missing line
// end, extra bytes, oversized input).
std::optional<InstanceAction> parseInstanceRequest(std::string_view bytes);

inline constexpr std::string_view kInstanceReplyOk = "ok\n";

}  // namespace pinmark::linux_host
