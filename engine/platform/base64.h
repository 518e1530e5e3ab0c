#pragma once
// Standard base64 (RFC 4648, "+/" alphabet) for purchase receipts and binary blobs inside JSON.
#include <optional>
#include <string>
#include <string_view>

namespace velkoro::platform::base64 {

// Padded output, no line breaks.
std::string encode(std::string_view bytes);

// Accepts text with or without the trailing "=" padding and ignores blanks and line breaks
// anywhere. nullopt for any other character, padding in the middle, or a length no encoder makes.
std::optional<std::string> decode(std::string_view text);

}  // namespace velkoro::platform::base64
