// Paths and other bytes from outside are not always UTF-8; where text must be (JSON, a label), the bytes that are not
// are shown as \xNN, so nothing is lost from sight and nothing throws.
#pragma once

#include <string>
#include <string_view>

namespace sf {

// Valid UTF-8 unchanged; every byte of an invalid sequence as "\xNN" (two upper-case hex digits).
std::string Printable(std::string_view bytes);

}  // namespace sf
