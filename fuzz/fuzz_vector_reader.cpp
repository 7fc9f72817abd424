// Feeds arbitrary bytes to the vector file reader (and to the number scanner under it).
#include "fuzz_reader_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  return FuzzOneReaderInput(FuzzedReader::Vector, "vector", data, size);
}
