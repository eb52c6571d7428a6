// The settings store keyed by IniFile.
#include "platform/Settings.h"

#include "base/FormatSettings.h"
#include "platform/Files.h"

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace qbx {
namespace {

TEST(Settings, IniFileNamesMapUnderTheConfigFolder)
{
    ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
    // The leading backslash goes, the rest become slashes, and .ini is added under the qbx folder
    // of XDG_CONFIG_HOME.
    EXPECT_EQ(SettingsFileFor("\\Software\\Lantorra"), "/cfg/qbx/Software/Lantorra.ini");
    // A relative name already ending in .ini is kept under that folder.
    EXPECT_EQ(SettingsFileFor("report.ini"), "/cfg/qbx/report.ini");
    // An absolute path is used as it is.
    EXPECT_EQ(SettingsFileFor("/etc/qbx.ini"), "/etc/qbx.ini");
}

TEST(Settings, ValuesSurviveAReopen)
{
    std::string folder = std::filesystem::temp_directory_path() / "qbx-settings-test";
    // Removed first so the reads come only from what this run writes.
    std::filesystem::remove_all(folder);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    {
        // The first store ends with this block, so the values are read back through a newly opened
        // one.
        auto store = OpenSettingsStore("\\Software\\Lantorra");
        store->WriteString("Preview", "Units", "mm");
        store->WriteInteger("Preview", "Zoom", 150);
        store->WriteBool("Print", "Collate", true);
    }
    auto store = OpenSettingsStore("\\Software\\Lantorra");
    // Section and key are found whatever their case, so the default in is not returned.
    EXPECT_EQ(store->ReadString("preview", "UNITS", "in"), "mm");
    EXPECT_EQ(store->ReadInteger("Preview", "Zoom", 0), 150);
    EXPECT_TRUE(store->ReadBool("Print", "Collate", false));
    EXPECT_EQ(store->ReadInteger("Preview", "Missing", 7), 7);
    store->EraseSection("Print");
    EXPECT_FALSE(store->SectionExists("Print"));
    std::filesystem::remove_all(folder);
}

TEST(Settings, RegionalSettingsComeFromTheirIniFile)
{
    std::string folder = std::filesystem::temp_directory_path() / "qbx-regional-test";
    std::filesystem::remove_all(folder);
    // The qbx folder is made because the file is written into it, and writing into a folder that
    // does not exist throws.
    std::filesystem::create_directories(folder + "/qbx");
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    FormatSettings settings;
    LoadRegionalSettings(settings); // no file: the built-in values stay
    EXPECT_EQ(settings.DecimalSeparator, '.');
    WriteFileAtomically(folder + "/qbx/regional.ini",
        "[Regional]\nDecimalSeparator=,\nThousandSeparator=\nShortDateFormat=yyyy-mm-dd\nCurrencyString=EUR \n");
    LoadRegionalSettings(settings);
    EXPECT_EQ(settings.DecimalSeparator, ',');
    EXPECT_EQ(settings.ThousandSeparator, ','); // not one character: kept
    EXPECT_EQ(settings.ShortDateFormat, "yyyy-mm-dd");
    // A key absent from the file leaves its value as it was.
    EXPECT_EQ(settings.LongTimeFormat, "hh:nn:ss");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace qbx
