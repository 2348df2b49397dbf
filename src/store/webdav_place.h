// WebDavPlace: the progress copy on a WebDAV server (Nextcloud, ownCloud, a NAS, Apache or nginx with DAV, rclone):
// one file, Sparkfield/progress.json, under the folder the player names. Its requests block; it runs on the sync
// worker's thread.
#pragma once

#include <memory>
#include <string>

#include "platform/http_client.h"
#include "store/sync_round.h"

namespace sf {

struct WebDavAccount {
  std::string url;                    // the player's folder on the server, e.g. https://cloud.example/remote.php/dav/files/anna/
  std::string user;
  std::string password;
  std::string caFile;                 // a self-signed server's certificate
  bool plainHttpAccepted = false;     // the player accepted sending the password unencrypted

  // Why this account cannot be used as it is, or empty: an address that is not http(s), or plain http to another
  // machine without the player's word for it.
  std::string Problem() const;
};

class WebDavPlace : public SyncPlace {
 public:
  static constexpr const char* kFolder = "Sparkfield";
  static constexpr const char* kFile = "progress.json";

  explicit WebDavPlace(WebDavAccount account);

  std::string Describe() const override;
  SyncAnswer Fetch() override;
  SyncAnswer Store(const std::string& body, const std::string& ifMatch) override;
  SyncAnswer MakeFolder() override;
  void SetCancel(const std::atomic<bool>* cancel) override { cancel_ = cancel; }

  std::string FolderUrl() const;
  std::string FileUrl() const;

 private:
  SyncAnswer Send(HttpRequest request);

  WebDavAccount account_;
  HttpClient http_;
  const std::atomic<bool>* cancel_ = nullptr;
};

}  // namespace sf
