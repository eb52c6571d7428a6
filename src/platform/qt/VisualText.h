// A line of text in the order and the forms its characters are drawn in, for the canvases that place
// each character themselves: runs of right-to-left script (Hebrew, Arabic) stand right to left within
// the line by the Unicode bidirectional algorithm, brackets among them are mirrored, and Arabic letters
// take the form that joins them to their neighbours.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace qbx {

// Whether a line needs the algorithm: it holds a right-to-left or a joining character, or it reads right
// to left as a whole. Other lines are drawn and measured character after character as they stand.
bool NeedsVisualOrder(std::u16string_view text, bool rightToLeft);

// Whether a text holds letters that join (Arabic), whose widths are those of their joined forms.
bool HasJoiningLetters(std::u16string_view text);

// Each UTF-16 unit's character in the form it is drawn in (a letter's joined form); the second unit of
// a surrogate pair gets 0.
std::vector<char32_t> JoinedForms(std::u16string_view text);

struct VisualCharacter
{
    std::size_t Index = 0; // where the character starts in the text
    std::size_t Units = 1; // 2 for a surrogate pair
    char32_t Shown = 0; // the character whose glyph is drawn: a joined form, a mirrored bracket
    char32_t Meant = 0; // the character a reader of the file gets back for that glyph
};

// The line's characters from left to right. `rightToLeft` makes the line a right-to-left paragraph;
// otherwise it is a left-to-right one in which right-to-left runs are turned round.
std::vector<VisualCharacter> VisualOrder(std::u16string_view text, bool rightToLeft);

} // namespace qbx
