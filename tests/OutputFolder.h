// A folder under the tests' output directory for the files one test group writes.
#pragma once

#include <filesystem>
#include <string>

namespace qbx::test {

// The folder `name` under the output directory, made when missing.
inline std::string OutputFolder(const std::string& name)
{
    std::string folder = std::string(QBX_TEST_OUTPUT) + "/" + name;
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace qbx::test
