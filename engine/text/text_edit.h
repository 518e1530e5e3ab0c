#pragma once
// What a one-line text field needs from the text engine: typed or pasted bytes made safe to keep
// and draw (valid UTF-8, no control characters) and where the caret stands in a laid-out line,
// whatever its direction. Steps by whole characters are in engine/text/utf8.h.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text/text_layout.h"

namespace velkoro::text {

// The text with invalid UTF-8 sequences, overlong forms, surrogates and control characters
// (C0, DEL and C1) dropped; line breaks and tabs become spaces.
std::string sanitizeOneLine(std::string_view utf8);

// The x of the caret before the character that starts at byte `offset` of the first line (the
// end of the line when offset is its end), in the layout's coordinates. In a right-to-left run
// the caret stands on the character's right side.
double caretX(const TextLayout& layout, std::size_t offset);

}  // namespace velkoro::text
