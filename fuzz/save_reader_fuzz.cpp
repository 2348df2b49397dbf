// libFuzzer target for the save file reader: every input is either read or refused with an error text, never a
// crash; a record that was read writes back to bytes that read as the same record. Run it with scripts/fuzz-save.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/nrbf_reader.h"
#include "store/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  const auto record = sf::ReadPlayerData(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!record) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto again = sf::ReadPlayerData(sf::WritePlayerData(*record), &error);
  if (!again || !(*again == *record)) __builtin_trap();
  return 0;
}
