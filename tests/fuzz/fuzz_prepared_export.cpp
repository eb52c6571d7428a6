// Fuzz target: any bytes loaded as a prepared report either fail with an error, or export their first
// pages to PDF, PNG or SVG through the real canvases and fonts without a crash: a prepared report
// from elsewhere goes straight to `qbx export`.
#include "FuzzPrepared.h"
#include "export/PageExportFilter.h"
#include "platform/Files.h"
#include "platform/qt/QtPlatform.h"
#include "report/ClassRegistry.h"
#include "report/TqbxReport.h"

#include <cstdint>
#include <memory>
#include <string>

#include <QApplication>

namespace {

void StartQt()
{
    static int argc = 1;
    static char name[] = "fuzz_prepared_export";
    static char* argv[] = { name, nullptr };
    static std::unique_ptr<QApplication> app = qbx::CreateApplication(argc, argv);
    static qbx::QtPlatform platform;
    qbx::RegisterStandardClasses();
}

} // namespace

// Fontconfig keeps some of what it reads for a font's first lookup beyond the input that asked for
// it, which the per-input leak check takes for a leak; it is the library's, once per font.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    StartQt();
    static const std::string folder = qbx::CreateTempFile("qbx-fuzz-export-");
    qbx::TqbxReport report;
    if (!qbx::fuzz::LoadPrepared(report, data, size))
        return 0;
    qbx::TqbxPreviewPages& store = report.PreviewPages();
    // The format from the size, so that every input reaches one of them; PNG at a low resolution.
    static const char* const extensions[] = { ".pdf", ".png", ".svg" };
    qbx::ExportSettings settings { folder + extensions[size % 3], "1-3", 12, size % 6 == 0, "", 0 };
    auto filter = qbx::CreateExportFilter(store, settings);
    try {
        store.Export(*filter);
    } catch (const qbx::Exception&) {
        // a damaged object may refuse to draw, or a page be too large to write; it must not crash
    }
    return 0;
}
