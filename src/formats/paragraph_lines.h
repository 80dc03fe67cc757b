// How the paragraph printer breaks a text into lines, shared with the tools
// that check whether texts fit the screen.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kvz {

// The lines the paragraph printer draws for text at widthChars bytes a line
// (widthChars >= 1): leading blanks of a line are skipped, a line that would
// end inside a word is cut back to its last blank, a line without a blank is
// cut hard.
std::vector<std::string> splitParagraphLines(std::string_view text, int widthChars);

}  // namespace kvz
