// The settings store named by a report's IniFile: INI files under $XDG_CONFIG_HOME/qbx/.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qbx {

// Sections of keys and values in the order they were read or added, kept in memory and written back
// atomically by Flush (and on destruction when changed, unless AutoFlush is off). Section and key names
// are compared without regard to case, as in INI files.
class SettingsStore
{
public:
    explicit SettingsStore(std::string fileName); // reads the file when it exists
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::string& FileName() const { return fileName_; }
    std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;
    int ReadInteger(const std::string& section, const std::string& key, int fallback) const;
    bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    void DeleteKey(const std::string& section, const std::string& key);
    void EraseSection(const std::string& section);
    void Clear();
    // The section names, and a section's keys with their values, in their order.
    std::vector<std::string> Sections() const;
    std::vector<std::pair<std::string, std::string>> Values(const std::string& section) const;
    // The whole content as INI text, and replacing it with the INI text given.
    std::string Text() const;
    void SetText(const std::string& text);
    void Flush(); // raises EFileError naming the file when it cannot be written
    bool AutoFlush = true;

private:
    struct Section
    {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Keys;
    };
    Section* Find(const std::string& section);
    const Section* Find(const std::string& section) const;
    std::string fileName_;
    std::vector<Section> sections_;
    bool changed_ = false;
};

// The file an IniFile text names: "\Software\Lantorra" becomes $XDG_CONFIG_HOME/qbx/Software/Lantorra.ini
// (~/.config when the variable is unset); a relative INI name lies in $XDG_CONFIG_HOME/qbx/; an absolute
// one is used as it is.
std::string SettingsFileFor(const std::string& iniFile);

std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& iniFile);

struct FormatSettings;
// Takes the regional settings from the [Regional] section of regional.ini in the settings folder
// ($XDG_CONFIG_HOME/qbx/regional.ini): DecimalSeparator, ThousandSeparator, DateSeparator,
// TimeSeparator (one character each), ShortDateFormat, LongDateFormat, ShortTimeFormat, LongTimeFormat,
// TimeAMString, TimePMString and CurrencyString. Keys that are missing keep their built-in values, so
// every machine without the file formats alike.
void LoadRegionalSettings(FormatSettings& settings, const std::string& iniFile = "regional.ini");

} // namespace qbx
