// The seventeen script message texts and their keys.
#include "script/TksMessages.h"

#include "formats/TqbxResources.h"

#include <array>

namespace qbx {
namespace {

// One text per TksMessageId, in the same order as the ids and as the keys in ScriptMessageKey;
// adding a message means adding to all three.
std::array<std::string, kTksMessageCount> Defaults()
{
    return { "Language '%s' not found", "Invalid language definition",
        "Identifier redeclared: ", "Unknown type: ", "Incompatible types",
        "Undeclared identifier: ", "Class type required", "Index required",
        "Strings doesn't have properties or methods", "Class %s does not have a default property",
        "Array type required", "Variable required", "Not enough actual parameters", "Too many actual parameters",
        "Left side cannot be assigned to", "For loop variable must be numeric variable",
        "Event handler must be a procedure" };
}

// The defaults, each replaced by the localized table's text under its key when the table has one.
std::array<std::string, kTksMessageCount>& Texts()
{
    // Built once, on first use, and kept for the rest of the process; afterwards only
    // SetScriptMessage changes it.
    static std::array<std::string, kTksMessageCount> texts = [] {
        std::array<std::string, kTksMessageCount> result = Defaults();
        for (int id = 0; id < kTksMessageCount; ++id) {
            const char* key = ScriptMessageKey(static_cast<TksMessageId>(id));
            std::string localized = TqbxResources::Instance().Get(key);
            // The resources are taken to answer with the key itself when they have no entry, which
            // keeps the default.
            if (localized == key)
                continue;
            // The table's lines cannot end in a blank; a message that a name follows keeps its own.
            std::string& text = result[static_cast<std::size_t>(id)];
            // Example: a localized "Undeclared identifier:" gets its trailing blank back, so the
            // name appended later is not glued to the colon.
            if (!text.empty() && text.back() == ' ' && !localized.empty() && localized.back() != ' ')
                localized += ' ';
            text = localized;
        }
        return result;
    }();
    return texts;
}

} // namespace

const char* ScriptMessageKey(TksMessageId id)
{
    static const char* const keys[kTksMessageCount]
        = { "SLangNotFound", "SInvalidLanguage", "SIdRedeclared", "SUnknownType", "SIncompatibleTypes", "SIdUndeclared",
              "SClassRequired", "SIndexRequired", "SStringError", "SClassError", "SArrayRequired", "SVarRequired",
              "SNotEnoughParams", "STooManyParams", "SLeftCantAssigned", "SForError", "SEventError" };
    // id indexes the table directly, so it must be below kTksMessageCount.
    return keys[id];
}

std::string ScriptMessage(TksMessageId id)
{
    return Texts()[id];
}

std::string ScriptMessage(TksMessageId id, std::string_view argument)
{
    std::string text = Texts()[id];
    // Only the first %s is replaced, e.g. SLangNotFound with "abc" gives "Language 'abc' not
    // found"; a text without one gets the argument appended in quotes, e.g. "Undeclared
    // identifier: 'x'".
    std::size_t at = text.find("%s");
    if (at != std::string::npos)
        return text.replace(at, 2, argument);
    return text + "'" + std::string(argument) + "'";
}

void SetScriptMessage(TksMessageId id, std::string text)
{
    // The new text holds for every later ScriptMessage call, in place of the default or localized
    // one.
    Texts()[id] = std::move(text);
}

} // namespace qbx
