// Names compared without regard to case: only the ASCII letters fold.
#include "base/Unicode.h"

#include <gtest/gtest.h>

namespace qbx {
namespace {

TEST(SameText, FoldsOnlyAsciiLetters)
{
    struct Case
    {
        std::string_view a, b;
        bool same;
    };
    for (const Case& c : { Case { "Sales", "Sales", true }, Case { "sales", "SALES", true },
             Case { "Sales", "Sale", false }, Case { "Sales", "Salez", false }, Case { "", "", true },
             Case { "a@", "a`", false }, Case { "[x]", "{x}", false }, Case { "\xC3\xA9", "\xC3\x89", false } })
        EXPECT_EQ(SameText(c.a, c.b), c.same) << c.a << " / " << c.b;
}

} // namespace
} // namespace qbx
