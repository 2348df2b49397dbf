/*
 * Reads a whole content file after checking its kind and size, and formats what went wrong. The
 * checks run before any bytes are loaded, and the caller's text is replaced only on success.
 */
#include "platform/content_error.h"

#include <fmt/format.h>
#include <system_error>

#include "platform/storage.h"

namespace sf {

std::string ContentError::ToString() const {
  if (line <= 0) return fmt::format("{}: {}", file, message);
  return fmt::format("{}:{}:{}: {}", file, line, column, message);
}

std::optional<ContentError> ReadContentFile(const std::filesystem::path& path, std::string& text) {
  const std::string name = path.string();
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A status error, such as a parent folder that may not be searched, is reported as a missing
  // file too.
  if (ec || !std::filesystem::exists(status)) return ContentError{name, 0, 0, "no such file"};
  if (!std::filesystem::is_regular_file(status)) return ContentError{name, 0, 0, "not a regular file"};
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return ContentError{name, 0, 0, "cannot read the file: " + ec.message()};
  // The limit is inclusive: 1048576 bytes pass, one more does not.
  if (size > kMaxContentFileBytes) return ContentError{name, 0, 0, "the file is larger than 1 MB; not a content file"};
  auto bytes = Storage::ReadFile(path);
  if (!bytes) return ContentError{name, 0, 0, "cannot read the file"};
  text = std::move(*bytes);
  return std::nullopt;
}

}  // namespace sf
