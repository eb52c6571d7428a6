// The inline tag parser.
#include "views/TqbxHTMLTags.h"

#include "base/Rounding.h"
#include "base/Unicode.h"

namespace qbx {

// The current and default font state start equal. haveLast_ false makes the first visible
// character compare against the defaults.
void TqbxHTMLTagsList::Reset(bool allowTags, TColor color, int size, TFontStyles style)
{
    AllowTags = allowTags;
    DefColor = Color = color;
    DefSize = Size = size;
    DefStyle = Style = style;
    Lowered = 0;
    CurPos = 1;
    Lines.clear();
    haveLast_ = false;
}

bool TqbxHTMLTagsList::ApplyTag(const std::u16string& tag)
{
    // Matching ignores case, so "<B>" works like "<b>".
    std::string t = AsciiLower(Utf16ToUtf8(tag));
    struct Simple
    {
        const char* text;
        TFontStyles add, remove;
    } simple[] = { { "<b>", fsBold, 0 }, { "</b>", 0, fsBold }, { "<i>", fsItalic, 0 }, { "</i>", 0, fsItalic },
        { "<u>", fsUnderline, 0 }, { "</u>", 0, fsUnderline }, { "<strike>", fsStrikeOut, 0 },
        { "</strike>", 0, fsStrikeOut } };
    for (const Simple& s : simple) {
        if (t == s.text) {
            // The style bits are added, then removed: "</b>" clears bold and leaves the other
            // bits.
            Style = (Style | s.add) & ~s.remove;
            return true;
        }
    }
    if (t == "<sub>" || t == "<sup>") {
        // Both sub and sup shrink the size (12 → 8), but only sub sets Lowered. Either closing tag
        // restores DefSize and clears Lowered, whichever tag opened.
        Size = RoundToInt(DefSize / 1.5L);
        Lowered = t == "<sub>" ? 1 : 0;
        return true;
    }
    if (t == "</sub>" || t == "</sup>") {
        Size = DefSize;
        Lowered = 0;
        return true;
    }
    if (t == "</font>") {
        Color = DefColor;
        return true;
    }
    if (t.rfind("<font color", 0) == 0) {
        std::size_t eq = t.find('=');
        if (eq == std::string::npos)
            return false;
        // The value lies between '=' and the tag's last character. Example: `<font
        // color="#ff0000">` gives `"#ff0000"` (9 chars), rgb 0xFF0000, RGBColor(255,0,0). A
        // non-hex digit returns false, so the tag stays as text.
        std::string value(TrimBlanks(std::string_view(t).substr(eq + 1, t.size() - eq - 2)));
        TColor color = 0;
        if (value.size() == 9 && value.front() == '"' && value.back() == '"' && value[1] == '#') {
            unsigned rgb = 0;
            for (char c : value.substr(2, 6)) {
                int d = std::isxdigit(static_cast<unsigned char>(c)) ? (c <= '9' ? c - '0' : std::tolower(c) - 'a' + 10)
                                                                     : -1;
                if (d < 0)
                    return false;
                rgb = rgb * 16 + static_cast<unsigned>(d);
            }
            Color = RGBColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); // RRGGBB into the colour format
            return true;
        }
        // An unquoted name is looked up with "cl" in front: `<font color=red>` tries "clred".
        if (!value.empty() && value.front() != '"' && IdentToColor("cl" + value, color)) {
            Color = color;
            return true;
        }
        return false;
    }
    return t.size() == 5; // any other tag of exactly five characters is dropped without effect
}

// Returns the visible text and appends one tag per visible character to `tags`. TextPos counts
// source characters, tags included, continuing across paragraphs.
std::u16string TqbxHTMLTagsList::Parse(const std::u16string& paragraph, TqbxHTMLTags& tags)
{
    std::u16string visible;
    tags.reserve(tags.size() + paragraph.size());
    if (!AllowTags && !paragraph.empty()) {
        // Without tags every character is visible and looks alike: the text as it is, one tag each.
        TqbxHTMLTag tag { CurPos, Size, Lowered, Style, Color, true, Size != DefSize };
        for (std::size_t i = 0; i < paragraph.size(); ++i, ++tag.TextPos)
            tags.push_back(tag);
        last_ = tags.back();
        haveLast_ = true;
        // Like the tagged path, this advances 2 past the paragraph's length.
        CurPos += static_cast<int>(paragraph.size()) + 2;
        return paragraph;
    }
    visible.reserve(paragraph.size());
    for (std::size_t i = 0; i < paragraph.size();) {
        // A '<' with no later '>', or a tag ApplyTag refuses, stays as a visible character.
        if (AllowTags && paragraph[i] == u'<') {
            std::size_t close = paragraph.find(u'>', i);
            if (close != std::u16string::npos && ApplyTag(paragraph.substr(i, close - i + 1))) {
                // Tag characters advance CurPos too: "<b>x" starting at 1 gives x the TextPos 4.
                CurPos += static_cast<int>(close - i + 1);
                i = close + 1;
                continue;
            }
        }
        TqbxHTMLTag tag { CurPos, Size, Lowered, Style, Color, true, Size != DefSize };
        if (AllowTags) {
            // Unchanged means the same style, colour and size as the previous visible character,
            // even one in an earlier paragraph, since last_ lasts until Reset.
            const TqbxHTMLTag reference = haveLast_ ? last_ : TqbxHTMLTag { 0, DefSize, 0, DefStyle, DefColor };
            tag.Unchanged = tag.FontStyle == reference.FontStyle && tag.FontColor == reference.FontColor
                && tag.PointSize == reference.PointSize;
        }
        last_ = tag;
        haveLast_ = true;
        tags.push_back(tag);
        visible += paragraph[i];
        ++CurPos;
        ++i;
    }
    CurPos += 2;
    // The placeholder space takes the position just before the +2 and does not update last_.
    if (visible.empty()) {
        // A paragraph empty after tag removal holds one space.
        TqbxHTMLTag tag { CurPos - 2, Size, Lowered, Style, Color, true, Size != DefSize };
        tags.push_back(tag);
        visible = u" ";
    }
    return visible;
}

} // namespace qbx
