// The bidirectional order and the joined forms of a line, through GNU FriBidi.
#include "platform/qt/VisualText.h"

#include "base/Unicode.h"

#include <fribidi.h>
#include <numeric>

namespace qbx {
namespace {

// Hebrew, Arabic and the other right-to-left scripts of the first plane, their presentation forms, and
// the marks and embeddings that turn a run round.
bool IsRightToLeftUnit(char16_t c)
{
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFC) || c == 0x200F
        || c == 0x202B || c == 0x202E || c == 0x2067
        || (c >= 0xD802 && c <= 0xD803) // high surrogates of U+10800..U+10FFF (Phoenician, Kharoshthi ...)
        || (c >= 0xD83A && c <= 0xD83B); // of U+1E800..U+1EFFF (Mende Kikakui, Adlam, Arabic letters)
}

bool IsJoiningUnit(char16_t c)
{
    return c >= 0x0600 && c <= 0x08FF; // Arabic, Syriac, Thaana, NKo and the Arabic supplements
}

// The line as code points, with where each starts in the text and how many units it takes.
struct CodePoints
{
    std::vector<FriBidiChar> Chars;
    std::vector<std::size_t> Index, Units;
};

CodePoints ToCodePoints(std::u16string_view text)
{
    CodePoints points;
    std::size_t units = 1;
    for (std::size_t i = 0; i < text.size(); i += units) {
        points.Chars.push_back(CodePointAt(text, i, units));
        points.Index.push_back(i);
        points.Units.push_back(units);
    }
    return points;
}

// What the algorithm finds for a line: the bidirectional types and levels of its characters, and the
// characters in their joined forms.
struct Analysis
{
    FriBidiParType Base = FRIBIDI_PAR_LTR;
    std::vector<FriBidiCharType> Types;
    std::vector<FriBidiLevel> Levels;
    std::vector<FriBidiChar> Joined;
    bool Ordered = false; // false when the algorithm failed: the line stays in its own order
};

Analysis Analyse(const std::vector<FriBidiChar>& chars, bool rightToLeft)
{
    Analysis a;
    auto n = static_cast<FriBidiStrIndex>(chars.size());
    a.Base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    a.Types.resize(chars.size());
    a.Levels.assign(chars.size(), rightToLeft ? 1 : 0);
    a.Joined = chars;
    fribidi_get_bidi_types(chars.data(), n, a.Types.data());
    std::vector<FriBidiBracketType> brackets(chars.size());
    fribidi_get_bracket_types(chars.data(), n, a.Types.data(), brackets.data());
    a.Ordered = fribidi_get_par_embedding_levels_ex(a.Types.data(), brackets.data(), n, &a.Base, a.Levels.data()) != 0;
    std::vector<FriBidiArabicProp> joining(chars.size());
    fribidi_get_joining_types(chars.data(), n, joining.data());
    fribidi_join_arabic(a.Types.data(), n, a.Levels.data(), joining.data());
    // Joined forms only: a ligature would leave one glyph for two letters, and a reader of the file
    // would lose the second.
    fribidi_shape_arabic(FRIBIDI_FLAG_SHAPE_ARAB_PRES, a.Levels.data(), n, joining.data(), a.Joined.data());
    return a;
}

} // namespace

bool NeedsVisualOrder(std::u16string_view text, bool rightToLeft)
{
    if (rightToLeft)
        return true;
    for (char16_t c : text)
        if (c >= 0x0590 && IsRightToLeftUnit(c))
            return true;
    return false;
}

bool HasJoiningLetters(std::u16string_view text)
{
    for (char16_t c : text)
        if (IsJoiningUnit(c))
            return true;
    return false;
}

std::vector<char32_t> JoinedForms(std::u16string_view text)
{
    CodePoints points = ToCodePoints(text);
    Analysis a = Analyse(points.Chars, false);
    std::vector<char32_t> forms(text.size(), 0);
    for (std::size_t i = 0; i < points.Chars.size(); ++i)
        forms[points.Index[i]] = a.Joined[i];
    return forms;
}

std::vector<VisualCharacter> VisualOrder(std::u16string_view text, bool rightToLeft)
{
    CodePoints points = ToCodePoints(text);
    if (points.Chars.empty())
        return {};
    auto n = static_cast<FriBidiStrIndex>(points.Chars.size());
    Analysis a = Analyse(points.Chars, rightToLeft);
    std::vector<FriBidiChar> shown = a.Joined;
    fribidi_shape_mirroring(a.Levels.data(), n, shown.data());
    std::vector<FriBidiStrIndex> map(points.Chars.size());
    std::iota(map.begin(), map.end(), 0);
    if (a.Ordered) {
        // The whole text is one line: TextOut draws a line at a time.
        FriBidiLevel reordered = fribidi_reorder_line(
            FRIBIDI_FLAG_REORDER_NSM, a.Types.data(), n, 0, a.Base, a.Levels.data(), nullptr, map.data());
        if (reordered == 0)
            std::iota(map.begin(), map.end(), 0);
    }
    std::vector<VisualCharacter> visual;
    visual.reserve(points.Chars.size());
    for (FriBidiStrIndex logical : map) {
        auto i = static_cast<std::size_t>(logical);
        // A joined form reads back as its letter; a mirrored bracket as the bracket it shows.
        char32_t meant = a.Joined[i] != points.Chars[i] ? points.Chars[i] : shown[i];
        visual.push_back({ points.Index[i], points.Units[i], shown[i], meant });
    }
    return visual;
}

} // namespace qbx
