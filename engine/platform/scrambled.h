#pragma once
// Plain base64, and the scrambled form that every file from the static-file host (and the
// configuration caches) is wrapped in: base64 with one random capital letter slipped in after each
// of six cut points. There is no key; writer and reader only share the cut points.
#include <array>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::platform::scrambled {

// Positions counted from 1 in the base64 text (not in the scrambled text), strictly ascending.
using CutPoints = std::vector<std::size_t>;

// The list every scrambled file uses. The tool that writes the downloaded files must use the same.
const CutPoints& defaultCutPoints();

// The base64 form of the bytes, worked out in pieces of 384 bytes.
std::string encode(std::string_view text);
// The bytes back, worked out in pieces of 384 characters; blanks and line breaks are skipped.
// Nothing for text that is not base64.
std::optional<std::string> decode(std::string_view base64Text);

// The scrambled form of the text. The filler letters come from `rng`, or from a generator of the
// calling thread seeded from the system when none is given. Cut points that are not strictly
// ascending from 1 are a programming error (std::invalid_argument).
std::string encodeEncrypt(std::string_view text, const CutPoints& cuts = defaultCutPoints());
std::string encodeEncrypt(std::string_view text, std::mt19937_64& rng,
                          const CutPoints& cuts = defaultCutPoints());
// The text that was scrambled; nothing when what is left after the filler letters is not base64
// (an error page, a truncated download).
std::optional<std::string> decodeEncrypt(std::string_view scrambled,
                                         const CutPoints& cuts = defaultCutPoints());

}  // namespace velkoro::platform::scrambled
