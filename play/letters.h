#pragma once
// Arabic letters as the game sees them: one cell holds one letter, and every letter of the
// alphabet (hamza forms, taa marbuta and alif maqsura included) is one two-byte UTF-8 character.
#include <string>
#include <string_view>
#include <vector>

namespace velkoro::tool {

// Splits UTF-8 text into its characters. Malformed bytes come out one per entry, so a caller
// that checks isArabicLetter() on each entry rejects them.
std::vector<std::string> splitLetters(std::string_view text);

// True for one letter of the Arabic alphabet: ء آ أ ؤ إ ئ ا ب ة ت ث ج ح خ د ذ ر ز س ش ص ض ط ظ ع غ
// ف ق ك ل م ن ه و ى ي. Diacritics, the tatweel, digits and letters of other languages are not.
bool isArabicLetter(std::string_view ch);

// The empty string when `word` is a valid answer word (3 to 9 Arabic letters, nothing else),
// else a short reason.
std::string answerWordFault(std::string_view word);

}  // namespace velkoro::tool
