// Token protection on POSIX: libsodium's secretbox under a random 32-byte key that is made on
// first use and kept in the user's configuration directory ($XDG_CONFIG_HOME/pinmark, else
// ~/.config/pinmark) in a file only the owner may read. The stored text is the marker followed
// by base64(nonce || sealed box); every value gets a fresh random nonce.
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/base64.h"
#include "base/local_time.h"
#include "platform/environment.h"
#include "platform/secret_markers.h"
#include "platform/secret_protection.h"

namespace pinmark {
namespace {

constexpr const char* kKeyFileName = "token.key";

// The key, wiped from memory when it goes out of scope.
struct Key {
  std::array<unsigned char, crypto_secretbox_KEYBYTES> bytes{};
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { sodium_memzero(bytes.data(), bytes.size()); }
};

bool sodiumReady() {
  // sodium_init is safe to call more than once; the static makes the first call happen once.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string errnoText(int err) {
  return std::strerror(err);
}

// Closes a descriptor on every way out.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// The directory that holds the key: $XDG_CONFIG_HOME/pinmark when that variable holds an
// absolute path (relative values are ignored, as the XDG rules say), else $HOME/.config/pinmark.
Result<std::string> keyDirectory() {
  const std::string xdg = environmentVariable("XDG_CONFIG_HOME");
  if (!xdg.empty() && xdg[0] == '/') return xdg + "/pinmark";
  const std::string home = environmentVariable("HOME");
  if (!home.empty() && home[0] == '/') return home + "/.config/pinmark";
  return Result<std::string>::fail(
      "no configuration directory for the token key (HOME is not set)");
}

// Creates dir and its missing parents, each new one readable by its owner only.
Status makeDirectories(const std::string& dir) {
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != '/') continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0) {
      const int err = errno;
      struct stat st {};
      if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return Status::fail("cannot create " + part + ": " + errnoText(err));
      }
    }
  }
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return Status::fail(dir + " is not a directory");
  }
  return Status::success();
}

Status writeAll(int fd, const unsigned char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Status::fail("cannot write the token key: " + errnoText(errno));
    data += n;
    size -= static_cast<size_t>(n);
  }
  return Status::success();
}

enum class KeyRead { kOk, kMissing, kUnusable };

// Reads an existing key file. The file must be a regular file (not a link), owned by this user,
// readable by nobody else and exactly one key long: a key others could read may be known to
// them, and one others could have written may be theirs. Such a file is never used to open a
// token (the user reads as signed out).
KeyRead readKey(const std::string& path, Key& key, std::string& error,
                struct stat* examined = nullptr) {
  // O_NONBLOCK: a FIFO planted at the path must not block the open.
  const int raw = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (raw < 0) {
    if (errno == ENOENT) {
      error = "token key file " + path + " does not exist";
      return KeyRead::kMissing;
    }
    error = "cannot open token key file " + path + ": " + errnoText(errno);
    return KeyRead::kUnusable;
  }
  Fd fd(raw);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    error = "cannot inspect token key file " + path + ": " + errnoText(errno);
    return KeyRead::kUnusable;
  }
  if (examined != nullptr) *examined = st;
  if (!S_ISREG(st.st_mode)) {
    error = "token key file " + path + " is not a regular file";
    return KeyRead::kUnusable;
  }
  if (st.st_uid != ::geteuid()) {
    error = "token key file " + path + " belongs to another user";
    return KeyRead::kUnusable;
  }
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    error =
        "token key file " + path + " has mode " + mode + "; only its owner may read it (chmod 600)";
    return KeyRead::kUnusable;
  }
  if (st.st_size != static_cast<off_t>(key.bytes.size())) {
    error = "token key file " + path + " has the wrong size (damaged)";
    return KeyRead::kUnusable;
  }
  size_t got = 0;
  while (got < key.bytes.size()) {
    const ssize_t n = ::read(fd.get(), key.bytes.data() + got, key.bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot read token key file " + path;
      return KeyRead::kUnusable;
    }
    got += static_cast<size_t>(n);
  }
  return KeyRead::kOk;
}

void syncDirectory(const std::string& dir) {
  const int raw = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (raw < 0) return;
  Fd fd(raw);
  (void)::fsync(fd.get());
}

// Publishes a fresh key at path without ever showing a half-written file: the key is written
// to a private temporary file that is then hard-linked to its name, which fails if another
// process got there first. Where links are not supported the file is created exclusively
// instead. Returns true when this call's key was published; false with error empty when the
// file already existed (the caller reads the winner's key).
bool publishNewKey(const std::string& dir, const std::string& path, const Key& key,
                   std::string& error) {
  std::string tmp = dir + "/.token.key.XXXXXX";
  const int raw = ::mkstemp(tmp.data());
  if (raw < 0) {
    error = "cannot create the token key in " + dir + ": " + errnoText(errno);
    return false;
  }
  {
    Fd fd(raw);
    Status s = writeAll(fd.get(), key.bytes.data(), key.bytes.size());
    if (s.ok() && ::fchmod(fd.get(), 0600) != 0) s = Status::fail("cannot set key file mode");
    if (s.ok() && ::fsync(fd.get()) != 0) s = Status::fail("cannot flush the token key");
    if (!s.ok()) {
      ::unlink(tmp.c_str());
      error = s.error();
      return false;
    }
  }
  const int linked = ::link(tmp.c_str(), path.c_str());
  const int linkErr = errno;
  ::unlink(tmp.c_str());
  if (linked == 0) {
    syncDirectory(dir);
    return true;
  }
  if (linkErr == EEXIST) return false;

  // No hard links here (some network and FUSE file systems): exclusive create.
  const int ex = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (ex < 0) {
    if (errno != EEXIST) error = "cannot create token key file " + path + ": " + errnoText(errno);
    return false;
  }
  Fd fd(ex);
  Status s = writeAll(fd.get(), key.bytes.data(), key.bytes.size());
  if (s.ok() && ::fsync(fd.get()) != 0) s = Status::fail("cannot flush the token key");
  if (!s.ok()) {
    ::unlink(path.c_str());
    error = s.error();
    return false;
  }
  syncDirectory(dir);
  return true;
}

// Moves a key file that failed the checks out of the way, to "token.key.rejected-<time>-<pid>"
// beside it, so that sealing can go on with a fresh key. Nothing is deleted: a user who only
// needs to fix the permissions can move it back. Links, directories and other special files,
// and a file that changed since it was examined (another process may just have put a good key
// there), are left alone. Returns false, with error set, when the file stays where it is.
bool setAsideRejectedKey(const std::string& path, const struct stat& examined, bool wasOpened,
                         std::string& error) {
  struct stat now {};
  if (::lstat(path.c_str(), &now) != 0) return true;  // gone already
  if (!S_ISREG(now.st_mode)) return false;
  if (wasOpened && (now.st_dev != examined.st_dev || now.st_ino != examined.st_ino)) {
    return false;
  }
  const std::tm tm = localTime(std::time(nullptr));
  char stamp[32] = "0";
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string aside =
      path + ".rejected-" + stamp + "-" + std::to_string(static_cast<long>(::getpid()));
  if (::rename(path.c_str(), aside.c_str()) != 0) {
    error += "; cannot move it aside: " + errnoText(errno);
    return false;
  }
  return true;
}

// The key for sealing: the existing one, or a new one made now. An existing key file that fails
// the checks is moved aside and replaced, so that the state can still be saved: whatever it
// sealed already reads as signed out, and keeping it would block every later save of a token.
Status loadOrCreateKey(Key& key) {
  auto dir = keyDirectory();
  if (!dir) return dir.status();
  const std::string path = *dir + "/" + kKeyFileName;

  std::string error;
  struct stat examined {};
  examined.st_ino = 0;
  switch (readKey(path, key, error, &examined)) {
    case KeyRead::kOk:
      return Status::success();
    case KeyRead::kUnusable:
      if (!setAsideRejectedKey(path, examined, examined.st_ino != 0, error)) {
        return Status::fail(error);
      }
      break;
    case KeyRead::kMissing:
      if (Status s = makeDirectories(*dir); !s.ok()) return s;
      break;
  }
  Key fresh;
  randombytes_buf(fresh.bytes.data(), fresh.bytes.size());
  error.clear();
  if (publishNewKey(*dir, path, fresh, error)) {
    key.bytes = fresh.bytes;
    return Status::success();
  }
  if (!error.empty()) return Status::fail(error);
  // Another process created the key first: use theirs.
  if (readKey(path, key, error) == KeyRead::kOk) return Status::success();
  return Status::fail(error);
}

// The key for opening: never created here, since a new key could not open anything.
Status loadExistingKey(Key& key) {
  auto dir = keyDirectory();
  if (!dir) return dir.status();
  std::string error;
  if (readKey(*dir + "/" + kKeyFileName, key, error) == KeyRead::kOk) return Status::success();
  return Status::fail(error);
}

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

Result<std::string> protectSecret(std::string_view plain) {
  if (!sodiumReady()) return Result<std::string>::fail("the crypto library failed to start");
  Key key;
  if (Status s = loadOrCreateKey(key); !s.ok()) return s;

  std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  randombytes_buf(out, crypto_secretbox_NONCEBYTES);
  if (crypto_secretbox_easy(out + crypto_secretbox_NONCEBYTES, bytes(plain), plain.size(), out,
                            key.bytes.data()) != 0) {
    return Result<std::string>::fail("cannot seal the token");
  }
  return std::string(secret_markers::kSodiumBox) + base64Encode(sealed);
}

Result<std::string> unprotectSecret(std::string_view stored) {
  if (stored.starts_with(secret_markers::kDpapi)) {
    return Result<std::string>::fail(
        "the token was protected by Windows data protection and cannot be read here");
  }
  if (!stored.starts_with(secret_markers::kSodiumBox)) return std::string(stored);

  const auto sealed = base64Decode(stored.substr(secret_markers::kSodiumBox.size()));
  constexpr size_t kOverhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  if (!sealed || sealed->size() < kOverhead) {
    return Result<std::string>::fail("the protected token is damaged");
  }
  if (!sodiumReady()) return Result<std::string>::fail("the crypto library failed to start");
  Key key;
  if (Status s = loadExistingKey(key); !s.ok()) return s;

  const auto* in = bytes(*sealed);
  std::string plain(sealed->size() - kOverhead, '\0');
  if (crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char*>(plain.data()), in + crypto_secretbox_NONCEBYTES,
          sealed->size() - crypto_secretbox_NONCEBYTES, in, key.bytes.data()) != 0) {
    return Result<std::string>::fail(
        "the protected token cannot be opened (damaged, or sealed with another key)");
  }
  return plain;
}

}  // namespace pinmark
