// Real servers for the sync tests, each its own process on a free 127.0.0.1 port, stopped when the object goes:
// Debian's Apache with mod_dav, mod_dav_fs and basic authentication over a folder of its own (run as nobody when the
// tests run as root), and a small misbehaving server (tests/support/bad_dav_server.py) that answers every write with
// 507 or drops the connection in the middle of an answer.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace sf::test {

inline int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(fd);
    return 0;
  }
  close(fd);
  return ntohs(a.sin_port);
}

inline bool Accepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  close(fd);
  return ok;
}

// A child process, killed and reaped when the object goes.
class ServerProcess {
 public:
  ServerProcess() = default;
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() { Stop(); }

  // Starts argv and waits (up to a generous deadline) until the port takes connections.
  bool Start(const std::vector<std::string>& argv, int port, const std::filesystem::path& log) {
    pid_ = fork();
    if (pid_ == 0) {
      setpgid(0, 0);
      FILE* out = std::fopen(log.c_str(), "w");
      if (out) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
      }
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    if (pid_ < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if (Accepts(port)) return true;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGTERM);
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

class ApacheDav {
 public:
  static constexpr const char* kUser = "anna";
  static constexpr const char* kPassword = "app-password-1";

  // Sets up and starts the server under `root` (made here); false with `error` when it would not start. With `tls`
  // it speaks HTTPS only, with a self-signed certificate for 127.0.0.1 (certificate()).
  bool Start(const std::filesystem::path& root, std::string* error, bool tls = false) {
    namespace fs = std::filesystem;
    root_ = root;
    fs::create_directories(root / "dav");
    fs::create_directories(root / "run");
    const std::string users = (root / "users").string();
    if (std::system(("htpasswd -bcB '" + users + "' " + kUser + " " + kPassword + " >/dev/null 2>&1").c_str()) != 0) {
      *error = "htpasswd (apache2-utils) failed";
      return false;
    }
    port_ = FreePort();
    tls_ = tls;
    const std::string r = root.string();
    if (tls && std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                            "subjectAltName=IP:127.0.0.1 -keyout '" + r + "/key.pem' -out '" + r +
                            "/cert.pem' >/dev/null 2>&1").c_str()) != 0) {
      *error = "openssl could not make the test certificate";
      return false;
    }
    std::ofstream conf(root / "httpd.conf");
    const std::string mods = "/usr/lib/apache2/modules/";
    conf << "ServerRoot " << r << "\nServerName 127.0.0.1\nListen 127.0.0.1:" << port_ << "\nPidFile " << r
         << "/run/httpd.pid\nErrorLog " << r << "/run/error.log\nLogLevel warn\nMutex file:" << r
         << "/run\nDefaultRuntimeDir " << r << "/run\n";
    for (const char* m : {"mpm_event", "authn_core", "authn_file", "auth_basic", "authz_core", "authz_user", "dav",
                          "dav_fs", "headers"})
      conf << "LoadModule " << m << "_module " << mods << "mod_" << m << ".so\n";
    if (tls)
      conf << "LoadModule socache_shmcb_module " << mods << "mod_socache_shmcb.so\nLoadModule ssl_module " << mods
           << "mod_ssl.so\nSSLEngine on\nSSLCertificateFile " << r << "/cert.pem\nSSLCertificateKeyFile " << r
           << "/key.pem\n";
    conf << "DAVLockDB " << r << "/run/davlock\nDocumentRoot " << r << "/dav\n<Directory " << r
         << "/dav>\n  Dav On\n  AuthType Basic\n  AuthName \"Sparkfield test\"\n  AuthUserFile " << users
         << "\n  Require valid-user\n</Directory>\n";
    conf.close();
    std::vector<std::string> argv = {"/usr/sbin/apache2", "-f", r + "/httpd.conf", "-DFOREGROUND"};
    // Apache refuses to serve as root; as root the test hands it to nobody, who then owns its folder.
    if (geteuid() == 0) {
      // nobody must also pass through the test's own folder (mkdtemp makes it 0700).
      std::error_code ec;
      fs::permissions(root.parent_path(), fs::perms::others_exec, fs::perm_options::add, ec);
      if (std::system(("chown -R 65534:65534 '" + r + "'").c_str()) != 0) {
        *error = "could not hand the server's folder to nobody";
        return false;
      }
      argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    if (!process_.Start(argv, port_, root / "run" / "stdout.log")) {
      *error = "Apache did not start; see " + r + "/run/error.log";
      return false;
    }
    return true;
  }
  void Stop() { process_.Stop(); }
  std::string url() const { return (tls_ ? "https" : "http") + std::string("://127.0.0.1:") + std::to_string(port_) + "/"; }
  std::filesystem::path folder() const { return root_ / "dav"; }
  std::filesystem::path certificate() const { return root_ / "cert.pem"; }
  int port() const { return port_; }

 private:
  std::filesystem::path root_;
  int port_ = 0;
  bool tls_ = false;
  ServerProcess process_;
};

// tests/support/bad_dav_server.py in a mode: "507" (reads find nothing, writes get 507) or "drop" (every answer
// stops halfway and the connection closes).
class BadDav {
 public:
  bool Start(const std::string& mode, const std::filesystem::path& log) {
    port_ = FreePort();
    return process_.Start({"python3", std::string(SF_SOURCE_DIR) + "/tests/support/bad_dav_server.py", mode,
                           std::to_string(port_)},
                          port_, log);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int port_ = 0;
  ServerProcess process_;
};

}  // namespace sf::test
