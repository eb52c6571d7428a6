// Fuzz target: any UTF-16 line (the bytes two at a time, lone surrogates included) in visual order
// holds each of its characters once, with the units it takes, and its joined forms keep its length.
#include "platform/qt/VisualText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    bool rightToLeft = data[0] & 1;
    std::u16string text;
    for (std::size_t i = 1; i + 1 < size; i += 2)
        text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    std::vector<int> seen(text.size(), 0);
    for (const qbx::VisualCharacter& c : qbx::VisualOrder(text, rightToLeft)) {
        if (c.Index >= text.size() || c.Units < 1 || c.Units > 2 || c.Index + c.Units > text.size())
            std::abort();
        ++seen[c.Index];
        if (c.Units == 2)
            ++seen[c.Index + 1];
    }
    for (int count : seen)
        if (count != 1)
            std::abort();
    if (qbx::JoinedForms(text).size() != text.size())
        std::abort();
    return 0;
}
