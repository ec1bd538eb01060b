#pragma once
// SHA-256, for the hashes a page's Content-Security-Policy names its own style and scripts by.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace songbin::companion {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

// `bytes` in base64 with padding, as a policy writes a hash: 'sha256-<base64>'.
std::string Base64(const std::uint8_t* bytes, std::size_t size);

// The source expression that allows exactly the inline text `content`: 'sha256-...'.
std::string Sha256Source(std::string_view content);

}  // namespace songbin::companion
