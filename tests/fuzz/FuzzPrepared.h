// What the prepared-report fuzz targets share: a silent report whose store loads the bytes.
#pragma once

#include "base/Exceptions.h"
#include "engine/TqbxPreviewPages.h"
#include "report/TqbxReport.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace qbx::fuzz {

// Loads the bytes as a prepared report into `report`'s store; false when the file is refused, which
// must leave no page behind.
inline bool LoadPrepared(TqbxReport& report, const std::uint8_t* data, std::size_t size)
{
    report.EngineOptions.NewSilentMode = simSilent;
    TqbxPreviewPages& store = report.PreviewPages();
    try {
        store.LoadFromStream(
            std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size)), true);
    } catch (const Exception&) {
        if (store.PageCount() != 0)
            std::abort();
        return false;
    }
    return true;
}

} // namespace qbx::fuzz
