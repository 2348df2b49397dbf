// The desktop's SecretStore: libsecret, else a file of mode 0600.
#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/secret_store.h"
#include "platform/storage.h"

namespace sf {

namespace {

// Stored secrets are found again by the schema name and account, so changing either name hides
// those already saved.
const SecretSchema* Schema() {
  static const SecretSchema schema = {"org.sparkfield.Sparkfield.Sync",
                                      SECRET_SCHEMA_NONE,
                                      {{"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

// The file holds one JSON object of account -> secret; it is made 0600 before anything is written into it.
std::optional<nlohmann::json> ReadSecretsFile(const std::filesystem::path& path, std::string* error) {
  // A missing file counts as an empty object, so the first Store can create it; a file that can't
  // be read or parsed gives nullopt, so callers stop instead of overwriting it.
  bool missing = false;
  auto text = Storage::ReadFile(path, 64 * 1024, error, &missing);
  if (missing) return nlohmann::json::object();
  if (!text) return std::nullopt;
  // The false turns exceptions off: bad JSON comes back as a discarded value.
  auto j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = path.string() + " is not the game's password file";
    return std::nullopt;
  }
  return j;
}

// Writes a new file beside the old one and renames it over, so a reader finds the old content or
// the new, and a failure before the rename leaves the old file as it was.
bool WriteSecretsFile(const std::filesystem::path& path, const nlohmann::json& j, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  const std::string tmp = path.string() + ".new";
  ::unlink(tmp.c_str());
  // O_EXCL accepts only a file made by this very call, which is why a leftover is unlinked first.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = "could not make " + tmp;
    return false;
  }
  const std::string bytes = j.dump();
  // fchmod sets the exact mode whatever the umask took away, and fsync comes before the rename so
  // that the final name doesn't point at unsaved data after a crash. A short write counts as
  // failure.
  bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  // close stands first so that it runs even when `ok` is already false.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    *error = "could not write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

SecretStore::SecretStore(std::filesystem::path fileFolder) : folder_(std::move(fileFolder)) {}

// Asks once and keeps the answer, so Store, Lookup and Forget on this object all use the same
// place even if a keyring starts or stops later.
bool SecretStore::ServiceRuns() {
  if (serviceRuns_) return *serviceRuns_;
  // Without a session bus libsecret would try to start one; a machine without it has no Secret Service either.
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // An empty variable counts as unset. The socket named "bus" in the runtime folder is where a
  // session bus usually listens when no address is given.
  const bool hasBus = (bus && *bus) || (runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec));
  bool runs = false;
  // Setting this variable to anything, even an empty value, forces the file.
  if (hasBus && !std::getenv("SPARKFIELD_NO_SECRET_SERVICE")) {
    GError* err = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &err);
    if (service) {
      runs = true;
      g_object_unref(service);
    }
    if (err) g_error_free(err);
  }
  serviceRuns_ = runs;
  return runs;
}

SecretStore::Where SecretStore::where() { return ServiceRuns() ? Where::SecretService : Where::File; }

std::string SecretStore::Describe(Where where) {
  return where == Where::SecretService ? "The password is kept in the desktop's keyring (Secret Service)."
                                       : "The password is kept in a file only you can read (no keyring runs).";
}

// Replaces an earlier secret of the same account. On the file path the whole object is read,
// changed and written back, which keeps the other accounts.
bool SecretStore::Store(const std::string& account, const std::string& secret, std::string* error) {
  if (ServiceRuns()) {
    GError* err = nullptr;
    const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, "Sparkfield progress sync",
                                                   secret.c_str(), nullptr, &err, "account", account.c_str(), nullptr);
    if (ok) return true;
    if (err) {
      *error = err->message;
      g_error_free(err);
    }
    return false;
  }
  auto j = ReadSecretsFile(FilePath(), error);
  if (!j) return false;
  (*j)[account] = secret;
  return WriteSecretsFile(FilePath(), *j, error);
}

// Gives nullopt both when no secret is stored and when the lookup fails; with the keyring, `error`
// is written only for a failure.
std::optional<std::string> SecretStore::Lookup(const std::string& account, std::string* error) {
  if (ServiceRuns()) {
    GError* err = nullptr;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &err, "account", account.c_str(), nullptr);
    if (err) {
      *error = err->message;
      g_error_free(err);
    }
    if (!found) return std::nullopt;
    std::string out = found;
    // The returned string belongs to the caller and needs libsecret's own free, which also wipes
    // it; `out` is a separate copy.
    secret_password_free(found);
    return out;
  }
  auto j = ReadSecretsFile(FilePath(), error);
  if (!j || !j->contains(account) || !(*j)[account].is_string()) return std::nullopt;
  return (*j)[account].get<std::string>();
}

// With the keyring, false can mean that nothing matched as well as a failure. With the file, an
// absent account still gives true once the file is rewritten.
bool SecretStore::Forget(const std::string& account) {
  if (ServiceRuns()) return secret_password_clear_sync(Schema(), nullptr, nullptr, "account", account.c_str(), nullptr);
  std::string error;
  auto j = ReadSecretsFile(FilePath(), &error);
  if (!j) return false;
  j->erase(account);
  return WriteSecretsFile(FilePath(), *j, &error);
}

}  // namespace sf
