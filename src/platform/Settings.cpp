// INI-file settings store.
#include "platform/Settings.h"

#include "base/Exceptions.h"
#include "base/FloatText.h"
#include "base/FormatSettings.h"
#include "base/Unicode.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace qbx {

SettingsStore::SettingsStore(std::string fileName)
    : fileName_(std::move(fileName))
{
    // Reading the file goes through SetText, which marks the store changed, so the flag is cleared
    // afterwards; otherwise a store that was only loaded would be rewritten on destruction.
    if (FileExists(fileName_))
        SetText(ReadWholeFile(fileName_));
    changed_ = false;
}

SettingsStore::~SettingsStore()
{
    if (!AutoFlush)
        return;
    // Only Exception is caught here; any other exception thrown by Flush still leaves the
    // destructor.
    try {
        Flush();
    } catch (const Exception& e) {
        std::cerr << e.what() << '\n'; // a destructor cannot raise; the user still learns of the loss
    }
}

SettingsStore::Section* SettingsStore::Find(const std::string& section)
{
    // A linear search that returns the first section whose name matches without regard to case.
    // SetText and WriteString both look a name up before adding a section, so each name is held
    // once.
    for (Section& s : sections_)
        if (SameText(s.Name, section))
            return &s;
    return nullptr;
}

const SettingsStore::Section* SettingsStore::Find(const std::string& section) const
{
    // Shares the search with the non-const overload and hands the result back as const.
    return const_cast<SettingsStore*>(this)->Find(section);
}

void SettingsStore::SetText(const std::string& text)
{
    // Replaces the whole content rather than merging into it, so settings written before are lost.
    sections_.clear();
    std::istringstream in(text);
    std::string line;
    Section* current = nullptr;
    while (std::getline(in, line)) {
        std::string_view t = TrimBlanks(line);
        // Comments count only where ';' or '#' is the first character after trimming. A line that
        // is neither a section header nor contains '=' is dropped silently.
        if (t.empty() || t.front() == ';' || t.front() == '#')
            continue;
        // A repeated header in any case reopens the earlier section: "[A] x=1" followed by "[a]
        // X=2" leaves one section "A" with x=2.
        if (t.front() == '[' && t.back() == ']') {
            std::string name(TrimBlanks(t.substr(1, t.size() - 2)));
            current = Find(name);
            if (!current)
                current = &sections_.emplace_back(Section { name, {} });
        } else if (std::size_t eq = t.find('='); eq != std::string_view::npos) {
            // Keys before any header go into a section with an empty name, which Text writes back
            // as "[]".
            if (!current)
                current = &sections_.emplace_back(Section { "", {} });
            std::string key(TrimBlanks(t.substr(0, eq)));
            std::string value(TrimBlanks(t.substr(eq + 1)));
            auto k = std::find_if(current->Keys.begin(), current->Keys.end(),
                [&](const auto& entry) { return SameText(entry.first, key); });
            // A repeated key takes the later value but keeps the first key's spelling and
            // position.
            if (k != current->Keys.end())
                k->second = value;
            else
                current->Keys.emplace_back(key, value);
        }
    }
    // This is set even when the text matches what was loaded, so the next Flush writes the file.
    changed_ = true;
}

std::string SettingsStore::Text() const
{
    std::string text;
    for (const Section& section : sections_) {
        text += "[" + section.Name + "]\n";
        for (const auto& [key, value] : section.Keys)
            text += key + "=" + value + "\n";
        // Every section, including an empty one, is followed by a blank line; reading the output
        // back with SetText gives the same sections and keys.
        text += "\n";
    }
    return text;
}

std::string SettingsStore::ReadString(
    const std::string& section, const std::string& key, const std::string& fallback) const
{
    const Section* s = Find(section);
    if (!s)
        return fallback;
    for (const auto& [name, value] : s->Keys)
        if (SameText(name, key))
            return value;
    return fallback;
}

int SettingsStore::ReadInteger(const std::string& section, const std::string& key, int fallback) const
{
    long long value = 0;
    return TryTextToInt64(ReadString(section, key, ""), value) ? static_cast<int>(value) : fallback;
}

bool SettingsStore::ReadBool(const std::string& section, const std::string& key, bool fallback) const
{
    // The fallback goes through as 1 or 0, and any nonzero number reads as true, so "2" gives
    // true.
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void SettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = Find(section);
    // Writing to a missing section creates it, under the spelling given here.
    if (!s)
        s = &sections_.emplace_back(Section { section, {} });
    for (auto& [name, slot] : s->Keys)
        if (SameText(name, key)) {
            // Writing the value a key already holds does not mark the store changed, so Flush
            // leaves the file alone.
            changed_ = changed_ || slot != value;
            slot = value;
            return;
        }
    s->Keys.emplace_back(key, value);
    changed_ = true;
}

void SettingsStore::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void SettingsStore::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool SettingsStore::SectionExists(const std::string& section) const
{
    return Find(section) != nullptr;
}

bool SettingsStore::ValueExists(const std::string& section, const std::string& key) const
{
    const Section* s = Find(section);
    return s && std::any_of(s->Keys.begin(), s->Keys.end(), [&](const auto& e) { return SameText(e.first, key); });
}

void SettingsStore::DeleteKey(const std::string& section, const std::string& key)
{
    Section* s = Find(section);
    if (!s)
        return;
    auto k = std::find_if(s->Keys.begin(), s->Keys.end(), [&](const auto& e) { return SameText(e.first, key); });
    if (k != s->Keys.end()) {
        s->Keys.erase(k);
        changed_ = true;
    }
}

void SettingsStore::EraseSection(const std::string& section)
{
    auto s
        = std::find_if(sections_.begin(), sections_.end(), [&](const Section& e) { return SameText(e.Name, section); });
    if (s != sections_.end()) {
        sections_.erase(s);
        changed_ = true;
    }
}

void SettingsStore::Clear()
{
    // Clearing a store that is already empty leaves the changed flag as it was.
    changed_ = changed_ || !sections_.empty();
    sections_.clear();
}

std::vector<std::string> SettingsStore::Sections() const
{
    std::vector<std::string> names;
    for (const Section& s : sections_)
        names.push_back(s.Name);
    return names;
}

std::vector<std::pair<std::string, std::string>> SettingsStore::Values(const std::string& section) const
{
    const Section* s = Find(section);
    // Returns a copy, so later writes do not show in it; a missing section gives an empty list.
    return s ? s->Keys : std::vector<std::pair<std::string, std::string>> {};
}

void SettingsStore::Flush()
{
    if (!changed_)
        return;
    std::error_code ignored;
    // Errors creating the folder are ignored, which leaves any failure to the write that follows.
    std::filesystem::create_directories(FolderOf(fileName_), ignored);
    WriteFileAtomically(fileName_, Text());
    // The flag is cleared only after the write succeeds; when the write throws, the store stays
    // changed and the destructor tries again.
    changed_ = false;
}

std::string SettingsFileFor(const std::string& iniFile)
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // An empty XDG_CONFIG_HOME counts as unset, and with HOME unset too, the base is
    // "./.config/qbx".
    std::string base = xdg && *xdg ? xdg : std::string(home && *home ? home : ".") + "/.config";
    base += "/qbx";
    // An absolute name is returned as it is, without the base folder.
    if (!iniFile.empty() && iniFile.front() == '/')
        return iniFile;
    std::string name = iniFile;
    // Backslashes become slashes and leading slashes are stripped, so the name stays below the
    // base folder.
    for (char& c : name)
        if (c == '\\')
            c = '/';
    while (!name.empty() && name.front() == '/')
        name.erase(0, 1);
    // A name with a leading backslash gets ".ini" even when it has a dot; any other name gets it
    // only when it has none. So "report" becomes "report.ini", while "settings.cfg" is kept as it
    // is.
    bool registryKey = iniFile.size() > 1 && iniFile.front() == '\\';
    if (registryKey || name.find('.') == std::string::npos)
        name += ".ini";
    return base + "/" + (name.empty() ? "qbx.ini" : name);
}

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& iniFile)
{
    return std::make_unique<SettingsStore>(SettingsFileFor(iniFile));
}

void LoadRegionalSettings(FormatSettings& settings, const std::string& iniFile)
{
    // This store is only read and never marked changed, so its destructor writes nothing, and a
    // missing file is not created.
    SettingsStore store(SettingsFileFor(iniFile));
    auto character = [&](const char* key, char& value) {
        // The current character is the fallback, so a missing key keeps it; a value that is empty
        // or longer than one character is ignored as well.
        std::string text = store.ReadString("Regional", key, std::string(1, value));
        if (text.size() == 1)
            value = text[0];
    };
    // Text values are taken as they are, so an empty value replaces the built-in one.
    auto text = [&](const char* key, std::string& value) { value = store.ReadString("Regional", key, value); };
    character("DecimalSeparator", settings.DecimalSeparator);
    character("ThousandSeparator", settings.ThousandSeparator);
    character("DateSeparator", settings.DateSeparator);
    character("TimeSeparator", settings.TimeSeparator);
    text("ShortDateFormat", settings.ShortDateFormat);
    text("LongDateFormat", settings.LongDateFormat);
    text("ShortTimeFormat", settings.ShortTimeFormat);
    text("LongTimeFormat", settings.LongTimeFormat);
    text("TimeAMString", settings.TimeAMString);
    text("TimePMString", settings.TimePMString);
    text("CurrencyString", settings.CurrencyString);
}

} // namespace qbx
