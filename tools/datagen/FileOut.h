// Writing a generated file whole or not at all: the bytes go to a temporary file beside the target, which is
// renamed over it only when everything was written, so a failed run never leaves a half file that looks new.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

// Throws std::runtime_error naming the path on any failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace datagen
