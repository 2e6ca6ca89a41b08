// The tray icon as a StatusNotifierItem on the D-Bus session bus (sd-bus), with its menu
// exported as com.canonical.dbusmenu: "Open Pinmark", "Toggle Overlay (F3)" (named for the key
// bound to it), "Quit". The icon's
// pixels come from our own renderer. Without a StatusNotifierWatcher (no tray host) the item
// stays exported and is registered when a watcher appears.
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/log.h"
#include "host/host_messages.h"
#include "host/linux/app_icon.h"
#include "host/linux/tray_factory.h"

namespace pinmark::linux_host {

namespace {

// Exports two objects on one session bus connection, the tray item and its menu, and turns the
// tray host's D-Bus calls into command numbers for onCommand_. makeSessionTray opens the bus and
// hands it to SniTray, which owns it from then on; add() claims a bus name, publishes both vtables
// and then asks the watcher to register that name. The static callbacks run inside process(),
// which the owner must call when fd() is ready, and get the SniTray as self. Replies are built
// from kMenu, iconBytes_ and toggleLabel_, while activate and event report commands.
constexpr char kItemPath[] = "/StatusNotifierItem";
constexpr char kMenuPath[] = "/MenuBar";
constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";
constexpr char kMenuInterface[] = "com.canonical.dbusmenu";
constexpr char kWatcherName[] = "org.kde.StatusNotifierWatcher";
constexpr char kTrayTitle[] = "Pinmark";
// Entry ids go out to the host and come back in Event, so they must differ from each other and
// from 0, which getLayout takes as the menu's root.
constexpr int32_t kSeparatorId = 1;

struct MenuEntry {
  int32_t id;
  // A null label also makes an entry unclickable: event() reports no command for it.
  const char* label;  // null: a separator; the toggle's is replaced by the key's name
};
// The order here is the order shown, as getLayout walks the array from front to back. The toggle's
// text only has to be non-null: labelOf() puts toggleLabel_ in its place, so a change made here
// alone does not reach the menu.
constexpr std::array<MenuEntry, 4> kMenu = {{{kIdTrayOpen, "Open Pinmark"},
                                             {kIdTrayToggle, "Toggle Overlay (F3)"},
                                             {kSeparatorId, nullptr},
                                             {kIdTrayQuit, "Quit"}}};

// --- Message building ----------------------------------------------------------------------------

int appendStringProp(sd_bus_message* m, const char* key, const char* value) {
  // Writes one dictionary entry, so the caller must have an array of {sv} open in m. Here and in
  // the helpers below a step runs only while r is not negative: the first error is the one
  // returned, and nothing is written after it.
  int r = sd_bus_message_open_container(m, 'e', "sv");
  if (r >= 0) r = sd_bus_message_append(m, "s", key);
  if (r >= 0) r = sd_bus_message_append(m, "v", "s", value);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// One menu item's properties: a{sv}. label: the item's text (null: a separator).
int appendItemProps(sd_bus_message* m, const MenuEntry& e, const char* label) {
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  // The separator has both labels null and gets only its type. An ordinary entry gets only its
  // label, since a menu item without a type counts as a standard one.
  if (r >= 0 && label) r = appendStringProp(m, "label", label);
  if (r >= 0 && !e.label) r = appendStringProp(m, "type", "separator");
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// (ia{sv}av): an item with no children.
int appendLeaf(sd_bus_message* m, const MenuEntry& e, const char* label) {
  int r = sd_bus_message_open_container(m, 'r', "ia{sv}av");
  if (r >= 0) r = sd_bus_message_append(m, "i", e.id);
  if (r >= 0) r = appendItemProps(m, e, label);
  // The 0 is the array's element count: the item's signature demands the child array even when it
  // is empty.
  if (r >= 0) r = sd_bus_message_append(m, "av", 0);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// The icon as a(iiay): ARGB32 words in network byte order.
int appendIconPixmap(sd_bus_message* m, const std::vector<uint8_t>& argb, int32_t edge) {
  // The array holds one struct, so a single size is offered. The byte count must be edge * edge *
  // 4, which is 4096 for an edge of 32; sd_bus_message_append_array takes its size in bytes.
  int r = sd_bus_message_open_container(m, 'a', "(iiay)");
  if (r >= 0) r = sd_bus_message_open_container(m, 'r', "iiay");
  if (r >= 0) r = sd_bus_message_append(m, "ii", edge, edge);
  if (r >= 0) r = sd_bus_message_append_array(m, 'y', argb.data(), argb.size());
  if (r >= 0) r = sd_bus_message_close_container(m);
  if (r >= 0) r = sd_bus_message_close_container(m);
  return r;
}

// Gives null for an id that is not in kMenu; event() needs this, as the id it looks up comes from
// another process.
const MenuEntry* entryById(int32_t id) {
  for (const MenuEntry& e : kMenu) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

// The sd-bus slots hold the plain address of this object as their callback data, so it must not
// move and its slots must be released before it is gone.
class SniTray final : public Tray {
 public:
  SniTray(sd_bus* bus, std::function<void(int)> onCommand)
      : bus_(bus), onCommand_(std::move(onCommand)) {
    const RgbaImage icon = drawAppIcon(kIconEdge);
    // Shifting takes the highest byte first whatever the machine's byte order: the word 0xFF102030
    // becomes FF 10 20 30, alpha in front. The bytes are made once and each read of IconPixmap
    // reuses them.
    for (uint32_t word : argbWords(icon)) {
      iconBytes_.push_back(static_cast<uint8_t>(word >> 24));
      iconBytes_.push_back(static_cast<uint8_t>(word >> 16));
      iconBytes_.push_back(static_cast<uint8_t>(word >> 8));
      iconBytes_.push_back(static_cast<uint8_t>(word));
    }
    // The process id keeps the name apart from the items of other programs: process 1234 gets
    // org.kde.StatusNotifierItem-1234-1.
    service_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-1";
  }
  ~SniTray() override {
    // Comes first because it still needs the connection, which the next call flushes, closes and
    // gives up.
    remove();
    sd_bus_flush_close_unref(bus_);
  }

  void add() override;
  void remove() override;
  void setToggleLabel(std::string_view label) override;
  int fd() override { return sd_bus_get_fd(bus_); }
  void process() override {
    // Drains everything waiting, because messages that sd-bus has already read into its own queue
    // do not make fd() ready again. Zero (nothing left) or an error ends the loop. onCommand_ runs
    // in here, and the loop uses bus_ again afterwards, so a command must not destroy the tray.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
  }
  const std::string& service() const { return service_; }

 private:
  static constexpr int32_t kIconEdge = 32;

  void registerWithWatcher();
  // The text shown for an entry (null for a separator).
  const char* labelOf(const MenuEntry& e) const {
    // The toggle's pointer is good only until the next setToggleLabel(), so use it at once, as the
    // message builders do by copying the text into the reply.
    return e.id == kIdTrayToggle ? toggleLabel_.c_str() : e.label;
  }

  // --- org.kde.StatusNotifierItem ---
  static int getStringProperty(sd_bus*, const char*, const char*, const char* property,
                               sd_bus_message* reply, void* self, sd_bus_error*);
  static int getIconPixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void* self, sd_bus_error*);
  static int getToolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void* self, sd_bus_error*);
  static int getFalse(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                      sd_bus_error*) {
    // False for ItemIsMenu tells the host to call Activate on a primary click instead of opening
    // the menu. The D-Bus type "b" is passed as an int.
    return sd_bus_message_append(reply, "b", 0);
  }
  static int getMenuPath(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                         void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "o", kMenuPath);
  }
  static int activate(sd_bus_message* m, void* self, sd_bus_error*);
  // An empty reply gives the host a success where a missing method would give it an error.
  // ContextMenu needs no work here, since the host draws the menu itself from the object that Menu
  // names.
  static int ignoreCall(sd_bus_message* m, void*, sd_bus_error*) {
    return sd_bus_reply_method_return(m, "");
  }
  // --- com.canonical.dbusmenu ---
  static int getLayout(sd_bus_message* m, void* self, sd_bus_error*);
  static int getGroupProperties(sd_bus_message* m, void* self, sd_bus_error*);
  static int event(sd_bus_message* m, void* self, sd_bus_error*);
  static int aboutToShow(sd_bus_message* m, void*, sd_bus_error*) {
    // False says that the menu needs no refresh before it opens; a changed label is announced by
    // LayoutUpdated.
    return sd_bus_reply_method_return(m, "b", 0);
  }
  static int getMenuUint(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                         void*, sd_bus_error*) {
    return sd_bus_message_append(reply, "u", 3u);
  }
  static int getMenuString(sd_bus*, const char*, const char*, const char* property,
                           sd_bus_message* reply, void*, sd_bus_error*) {
    // Serves two rows of kMenuVtable: TextDirection gives "ltr", and Status, the other one, gives
    // "normal".
    return sd_bus_message_append(reply, "s",
                                 std::strcmp(property, "TextDirection") == 0 ? "ltr" : "normal");
  }
  static int watcherAppeared(sd_bus_message* m, void* self, sd_bus_error*);
  static int registered(sd_bus_message* reply, void* self, sd_bus_error*);
  // Says once in the log that nobody shows the icon.
  void noHost();

  sd_bus* bus_;
  std::function<void(int)> onCommand_;
  std::vector<uint8_t> iconBytes_;
  std::string service_;
  std::string toggleLabel_ = "Toggle Overlay (F3)";
  // Sent in both the GetLayout reply and LayoutUpdated, so that a host can tell whether the layout
  // it holds is out of date.
  uint32_t layoutRevision_ = 1;  // counts the toggle's new texts
  // Each slot keeps one registration alive; releasing it ends the export or the signal match.
  sd_bus_slot* itemSlot_ = nullptr;
  sd_bus_slot* menuSlot_ = nullptr;
  sd_bus_slot* watchSlot_ = nullptr;
  // True only after both objects are exported. While it is false, remove() does nothing and
  // setToggleLabel() sends no signal.
  bool added_ = false;
  bool saidNoHost_ = false;

  static const sd_bus_vtable kItemVtable[];
  static const sd_bus_vtable kMenuVtable[];
};

// What a handler appends must match the signature in its row. The CONST flag promises that a value
// stays the same while the object is exported, so a property that begins to change needs another
// flag and a change signal. sd-bus keeps using the table after the export, which is why it is
// static.
const sd_bus_vtable SniTray::kItemVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Category", "s", getStringProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Id", "s", getStringProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Title", "s", getStringProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", getStringProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconName", "s", getStringProperty, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("IconPixmap", "a(iiay)", getIconPixmap, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ToolTip", "(sa(iiay)ss)", getToolTip, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ItemIsMenu", "b", getFalse, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Menu", "o", getMenuPath, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("Activate", "ii", "", activate, 0),
    SD_BUS_METHOD("SecondaryActivate", "ii", "", ignoreCall, 0),
    SD_BUS_METHOD("ContextMenu", "ii", "", ignoreCall, 0),
    SD_BUS_METHOD("Scroll", "is", "", ignoreCall, 0),
    SD_BUS_SIGNAL("NewIcon", "", 0),
    SD_BUS_SIGNAL("NewToolTip", "", 0),
    SD_BUS_SIGNAL("NewStatus", "s", 0),
    SD_BUS_VTABLE_END};

// The toggle's changing text does not break the CONST promise: it travels in the GetLayout and
// GetGroupProperties replies, not in a property of this object.
const sd_bus_vtable SniTray::kMenuVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Version", "u", getMenuUint, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("TextDirection", "s", getMenuString, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Status", "s", getMenuString, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_METHOD("GetLayout", "iias", "u(ia{sv}av)", getLayout, 0),
    SD_BUS_METHOD("GetGroupProperties", "aias", "a(ia{sv})", getGroupProperties, 0),
    SD_BUS_METHOD("Event", "isvu", "", event, 0),
    SD_BUS_METHOD("AboutToShow", "i", "b", aboutToShow, 0),
    SD_BUS_SIGNAL("LayoutUpdated", "ui", 0),
    SD_BUS_SIGNAL("ItemsPropertiesUpdated", "a(ia{sv})a(ias)", 0),
    SD_BUS_VTABLE_END};

int SniTray::getStringProperty(sd_bus*, const char*, const char*, const char* property,
                               sd_bus_message* reply, void*, sd_bus_error*) {
  // IconName matches none of the tests below and stays empty, which leaves IconPixmap as the
  // source of the picture.
  const char* value = "";
  if (std::strcmp(property, "Category") == 0) value = "ApplicationStatus";
  if (std::strcmp(property, "Id") == 0) value = "pinmark";
  if (std::strcmp(property, "Title") == 0) value = kTrayTitle;
  if (std::strcmp(property, "Status") == 0) value = "Active";
  return sd_bus_message_append(reply, "s", value);
}

int SniTray::getIconPixmap(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                           void* self, sd_bus_error*) {
  return appendIconPixmap(reply, static_cast<SniTray*>(self)->iconBytes_, kIconEdge);
}

int SniTray::getToolTip(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                        void*, sd_bus_error*) {
  int r = sd_bus_message_open_container(reply, 'r', "sa(iiay)ss");
  // The fields are icon name, icon pixmaps, title and text. The 0 is the number of pixmaps, so no
  // pixmap arguments follow it.
  if (r >= 0) r = sd_bus_message_append(reply, "sa(iiay)ss", "", 0, kTrayTitle, "");
  if (r >= 0) r = sd_bus_message_close_container(reply);
  return r;
}

int SniTray::activate(sd_bus_message* m, void* self, sd_bus_error*) {
  // The command runs to its end before the host gets its reply; event() does it the other way
  // round.
  static_cast<SniTray*>(self)->onCommand_(kIdTrayOpen);
  return sd_bus_reply_method_return(m, "");
}

int SniTray::getLayout(sd_bus_message* m, void* self, sd_bus_error*) {
  const auto* tray = static_cast<const SniTray*>(self);
  int32_t parent = 0, depth = 0;
  // The call also brings a list of wanted property names. It is left unread, and items are sent
  // with all the properties they have.
  int r = sd_bus_message_read(m, "ii", &parent, &depth);
  if (r < 0) return r;
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(m, &reply);
  if (r < 0) return r;
  r = sd_bus_message_append(reply, "u", tray->layoutRevision_);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "ia{sv}av");
  if (r >= 0) r = sd_bus_message_append(reply, "i", parent == 0 ? 0 : parent);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "{sv}");
  if (r >= 0 && parent == 0) r = appendStringProp(reply, "children-display", "submenu");
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_message_open_container(reply, 'a', "v");
  // Depth 0 asks for the root alone and gets an empty child array; -1 asks for all levels. The
  // menu has just one level below the root, so 1 and -1 both give the four entries.
  if (parent == 0 && depth != 0) {
    for (const MenuEntry& e : kMenu) {
      // Children are declared as an array of variants, so each item's struct needs a variant
      // around it.
      if (r >= 0) r = sd_bus_message_open_container(reply, 'v', "(ia{sv}av)");
      if (r >= 0) r = appendLeaf(reply, e, tray->labelOf(e));
      if (r >= 0) r = sd_bus_message_close_container(reply);
    }
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_message_close_container(reply);
  // The null bus stands for the one the reply was created on. Our reference is dropped below
  // whether sending worked or not, and a negative result makes sd-bus answer the caller with an
  // error.
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int SniTray::getGroupProperties(sd_bus_message* m, void* self, sd_bus_error*) {
  const auto* tray = static_cast<const SniTray*>(self);
  const void* ids = nullptr;
  size_t bytes = 0;
  int r = sd_bus_message_read_array(m, 'i', &ids, &bytes);
  if (r < 0) return r;
  // The length arrives in bytes: 12 bytes are 3 ids. The source points into the message, and an
  // empty array skips the copy because its pointer may be null.
  std::vector<int32_t> wanted(bytes / sizeof(int32_t));
  if (!wanted.empty()) std::memcpy(wanted.data(), ids, wanted.size() * sizeof(int32_t));
  sd_bus_message* reply = nullptr;
  r = sd_bus_message_new_method_return(m, &reply);
  if (r < 0) return r;
  r = sd_bus_message_open_container(reply, 'a', "(ia{sv})");
  for (const MenuEntry& e : kMenu) {
    // An empty list asks for every entry. Ids that are not in kMenu add nothing, and the answer
    // keeps kMenu's order rather than the request's.
    const bool asked =
        wanted.empty() || std::find(wanted.begin(), wanted.end(), e.id) != wanted.end();
    if (!asked) continue;
    if (r >= 0) r = sd_bus_message_open_container(reply, 'r', "ia{sv}");
    if (r >= 0) r = sd_bus_message_append(reply, "i", e.id);
    if (r >= 0) r = appendItemProps(reply, e, tray->labelOf(e));
    if (r >= 0) r = sd_bus_message_close_container(reply);
  }
  if (r >= 0) r = sd_bus_message_close_container(reply);
  if (r >= 0) r = sd_bus_send(nullptr, reply, nullptr);
  sd_bus_message_unref(reply);
  return r;
}

int SniTray::event(sd_bus_message* m, void* self, sd_bus_error*) {
  int32_t id = 0;
  const char* type = nullptr;
  int r = sd_bus_message_read(m, "is", &id, &type);
  if (r < 0) return r;
  // Replying first keeps the host from waiting while the command runs.
  r = sd_bus_reply_method_return(m, "");
  const MenuEntry* entry = entryById(id);
  // Hosts also report events such as "hovered" or "opened"; these get the reply and nothing else.
  // So do an unknown id, for which entry is null, and the separator, which has no label.
  if (entry && entry->label && type && std::strcmp(type, "clicked") == 0)
    static_cast<SniTray*>(self)->onCommand_(id);
  return r;
}

int SniTray::watcherAppeared(sd_bus_message* m, void* self, sd_bus_error*) {
  const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
  if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) < 0) return 0;
  auto* tray = static_cast<SniTray*>(self);
  if (tray->added_ && newOwner && *newOwner) tray->registerWithWatcher();
  return 0;
}

void SniTray::add() {
  if (added_) return;
  // With flags 0 a name that is already taken comes back as an error instead of being queued for.
  // An error in this chain skips the remaining exports, logs one line and leaves added_ false.
  int r = sd_bus_request_name(bus_, service_.c_str(), 0);
  if (r >= 0)
    r = sd_bus_add_object_vtable(bus_, &itemSlot_, kItemPath, kItemInterface, kItemVtable, this);
  if (r >= 0)
    r = sd_bus_add_object_vtable(bus_, &menuSlot_, kMenuPath, kMenuInterface, kMenuVtable, this);
  if (r < 0) {
    logLine(std::string("[Tray] cannot export the tray icon: ") + std::strerror(-r));
    return;
  }
  // Panels restart: a new watcher gets the item again.
  sd_bus_match_signal(bus_, &watchSlot_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                      "org.freedesktop.DBus", "NameOwnerChanged", watcherAppeared, this);
  added_ = true;
  // Must come after the exports: a host may read the item's properties as soon as it learns the
  // name.
  registerWithWatcher();
}

void SniTray::setToggleLabel(std::string_view label) {
  // An unchanged text keeps its revision, so hosts are not made to fetch the same layout again.
  if (label == toggleLabel_) return;
  toggleLabel_.assign(label);
  // Counted even before add(), when no signal goes out: after one early change the first GetLayout
  // reply carries 2. The 0 in the signal names the root, so the whole menu is fetched.
  ++layoutRevision_;
  // Tray hosts fetch the layout again.
  if (added_)
    sd_bus_emit_signal(bus_, kMenuPath, kMenuInterface, "LayoutUpdated", "ui", layoutRevision_, 0);
}

void SniTray::registerWithWatcher() {
  // Asynchronous: a watcher that does not answer never stalls the window thread.
  const int r = sd_bus_call_method_async(bus_, nullptr, kWatcherName, "/StatusNotifierWatcher",
                                         kWatcherName, "RegisterStatusNotifierItem", registered,
                                         this, "s", service_.c_str());
  // Covers only a call that could not be sent; a watcher that is absent or refuses shows up later,
  // in registered().
  if (r < 0) noHost();
}

int SniTray::registered(sd_bus_message* reply, void* self, sd_bus_error*) {
  // With no watcher on the bus the call is answered by an error, and so is one that times out. A
  // good reply needs no further step.
  if (sd_bus_message_is_method_error(reply, nullptr)) static_cast<SniTray*>(self)->noHost();
  return 0;
}

void SniTray::noHost() {
  // Several registrations can fail during one run. The flag is not cleared again, so each tray
  // object logs this at most once.
  if (saidNoHost_) return;
  logLine(
      "[Tray] no tray host (StatusNotifierWatcher) on the session bus: Pinmark runs "
      "without a tray icon; start it again to show the editor");
  saidNoHost_ = true;
}

void SniTray::remove() {
  if (!added_) return;
  // sd_bus_slot_unref returns null, which also clears the member. With the slots empty, the name
  // released and added_ false, a later add() can export everything again under the same name.
  watchSlot_ = sd_bus_slot_unref(watchSlot_);
  menuSlot_ = sd_bus_slot_unref(menuSlot_);
  itemSlot_ = sd_bus_slot_unref(itemSlot_);
  sd_bus_release_name(bus_, service_.c_str());
  sd_bus_flush(bus_);
  added_ = false;
}

}  // namespace

// The tray comes back not yet shown: the caller has to call add(). It keeps its own copy of
// onCommand, so whatever that function refers to must outlive the tray.
std::unique_ptr<Tray> makeSessionTray(const std::function<void(int command)>& onCommand) {
  sd_bus* bus = nullptr;
  const int r = sd_bus_open_user(&bus);
  if (r < 0) {
    logLine(std::string("[Tray] no session bus (") + std::strerror(-r) +
            "): Pinmark runs without a tray icon; start it again to show the editor");
    return nullptr;
  }
  return std::make_unique<SniTray>(bus, onCommand);
}

}  // namespace pinmark::linux_host
