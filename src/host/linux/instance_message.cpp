// The single-instance request: action names, the request line and its parser.
#include "host/linux/instance_message.h"

#include <array>
#include <utility>

namespace pinmark::linux_host {

namespace {

// Writes and reads the one-line request between two starts of the program. Both directions use the
// same name table, so a formatted request parses back to its action, which hostMessageFor turns
// into a host message.
constexpr std::string_view kRequestPrefix = "pinmark ";

constexpr std::array<std::pair<InstanceAction, std::string_view>, 3> kNames = {{
    {InstanceAction::ShowEditor, "show-editor"},
    {InstanceAction::ToggleOverlay, "toggle-overlay"},
    {InstanceAction::NextPreset, "next-preset"},
}};

}  // namespace

std::optional<InstanceAction> actionFromName(std::string_view name) {
  for (const auto& [action, text] : kNames) {
    if (text == name) return action;
  }
  return std::nullopt;
}

std::string_view actionName(InstanceAction action) {
  for (const auto& [a, text] : kNames) {
    if (a == action) return text;
  }
  // An action missing from the table has an empty name, and the parser refuses a request built
  // from it.
  return {};
}

HostMessage hostMessageFor(InstanceAction action) {
  switch (action) {
    case InstanceAction::ToggleOverlay:
      return HostMessage::ToggleOverlay;
    case InstanceAction::NextPreset:
      return HostMessage::CyclePreset;
    case InstanceAction::ShowEditor:
      break;
  }
  return HostMessage::ShowEditor;
}

std::string formatInstanceRequest(InstanceAction action) {
  std::string out(kRequestPrefix);
  out += actionName(action);
  out += '\n';
  return out;
}

std::optional<InstanceAction> parseInstanceRequest(std::string_view bytes) {
  if (bytes.size() > kMaxInstanceRequest) return std::nullopt;
  // The prefix does not end in a line end, so input passing both tests is longer than the prefix
  // and the two cuts cannot overlap. "pinmark next-preset\n" leaves "next-preset"; a trailing
  // space would stay in the name and match nothing.
  if (!bytes.starts_with(kRequestPrefix) || !bytes.ends_with('\n')) return std::nullopt;
  bytes.remove_prefix(kRequestPrefix.size());
  bytes.remove_suffix(1);
  return actionFromName(bytes);
}

}  // namespace pinmark::linux_host
