// LevelLink: a level handed on as an address of the web build: the page's address, "#level=", and the level file's
// text compressed in the zlib format and written in base64url (RFC 4648, without padding). The level travels in the
// fragment, which a browser never sends to the server: nothing leaves the device until the person sends the link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "content/level_parser.h"
#include "platform/content_error.h"

namespace sf {

class LevelLink {
 public:
  static constexpr std::string_view kMarker = "#level=";
  // What a link's level may unpack to, at most: the size of any content file.
  static constexpr size_t kMaxTextBytes = kMaxContentFileBytes;
  // The name a link's level goes by in messages ("level link:3:7: ...").
  static constexpr const char* kName = "level link";

  // The address of `page` (any fragment it has dropped) that carries the level text.
  static std::string Make(std::string_view text, std::string_view page);
  // The part after "#level=".
  static std::string Encode(std::string_view text);
  // Whether a command-line word is a link rather than a file: it holds "#level=".
  static bool IsLink(std::string_view word);

  struct Decoded {
    std::optional<std::string> text;
    std::string error;  // why there is no text, in words
    bool ok() const { return text.has_value(); }
  };
  // The level text of a link, of its fragment or of the part after "#level=" alone. The payload ends at the first
  // '&', so that the fragment may carry more after it.
  static Decoded Decode(std::string_view link);
  // The link's level read as a level file named `name`: the level, or its errors (a link that does not decode gives
  // one error that says so, at no line).
  static LevelParseResult Read(std::string_view link, const std::string& name = kName);

  // Where a link made here leads: the page itself in the browser; on the desktop $SPARKFIELD_SHARE_URL, or else the
  // web build that `./play --web` serves on this machine.
  static std::string SharePage();
};

}  // namespace sf
