/*
 * Keeps the progress file in an ordinary folder and answers in HTTP terms, with status codes and a
 * quoted tag. Fetch hands out the bytes with their tag, and Store takes that tag back and writes
 * only if the file read just before still matches it. Disk failures fill in the error text and set
 * no status.
 */
#include "store/folder_place.h"

#include <functional>

#include "platform/storage.h"

namespace sf {

namespace {

constexpr size_t kMaxBytes = 4 << 20;

// The folder copy's tag: its bytes' hash, so a change by anyone in between shows.
std::string Tag(const std::string& bytes) {
  // A five-byte body gives 5, a dash and the hash, all inside double quotes as in an HTTP ETag.
  std::string tag(1, '"');
  tag += std::to_string(bytes.size());
  tag += '-';
  tag += std::to_string(std::hash<std::string>{}(bytes));
  tag += '"';
  return tag;
}

}  // namespace

FolderPlace::FolderPlace(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool FolderPlace::IsConflictCopy(const std::string& name) {
  const std::string stem = "sparkfield-progress";
  if (name.rfind(stem, 0) != 0 || name.find(".tmp") != std::string::npos) return false;
  return name.find(".sync-conflict-") != std::string::npos || name.find("conflicted copy") != std::string::npos;
}

SyncAnswer FolderPlace::Fetch() {
  SyncAnswer a;
  std::error_code ec;
  // Checked first so that an absent folder is an error, not the 404 of a folder without the file.
  if (!std::filesystem::is_directory(folder_, ec)) {
    a.error = "the folder " + folder_.string() + " is not there";
    return a;
  }
  std::string error;
  bool missing = false;
  auto bytes = Storage::ReadFile(File(), kMaxBytes, &error, &missing);
  if (missing) {
    a.status = 404;
  } else if (!bytes) {
    a.error = error;
  } else {
    a.status = 200;
    a.etag = Tag(*bytes);
    a.body = std::move(*bytes);
  }
  return a;
}

SyncAnswer FolderPlace::Store(const std::string& body, const std::string& ifMatch) {
  SyncAnswer a;
  bool missing = false;
  std::string error;
  auto now = Storage::ReadFile(File(), kMaxBytes, &error, &missing);
  if (!missing && !now) {
    a.error = error;
    return a;
  }
  // An empty ifMatch means create only, so an existing file gives 412. Otherwise the file must
  // exist and match; testing missing first keeps an empty now from being dereferenced.
  if (ifMatch.empty() ? !missing : (missing || Tag(*now) != ifMatch)) {
    a.status = 412;
    return a;
  }
  if (!Storage::WriteFileAtomic(File(), body, &error)) {
    a.error = error;
    return a;
  }
  a.status = missing ? 201 : 204;
  a.etag = Tag(body);
  return a;
}

SyncAnswer FolderPlace::MakeFolder() {
  SyncAnswer a;
  std::error_code ec;
  // An existing folder sets no error, so it also answers 201.
  std::filesystem::create_directories(folder_, ec);
  if (ec) a.error = ec.message();
  else a.status = 201;
  return a;
}

std::vector<SyncPlace::Conflict> FolderPlace::Conflicts() {
  std::vector<Conflict> out;
  std::error_code ec;
  // With ec passed, a folder that cannot be opened yields an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsConflictCopy(name)) continue;
    std::string error;
    if (auto bytes = Storage::ReadFile(entry.path(), kMaxBytes, &error)) out.push_back({name, std::move(*bytes)});
    else out.push_back({name, {}});  // the round reports it as unreadable and leaves it
  }
  return out;
}

void FolderPlace::RemoveConflict(const std::string& name) {
  // The name is joined to the folder, so a slash could lead out of it.
  if (!IsConflictCopy(name) || name.find('/') != std::string::npos) return;
  std::error_code ec;
  std::filesystem::remove(folder_ / name, ec);
}

}  // namespace sf
