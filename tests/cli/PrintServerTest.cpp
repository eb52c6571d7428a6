// qbx print against a real print server: CUPS with the cups-pdf virtual printer "QbxPDF", which the
// test script starts when the machine can. Where it is not running, the test says so and is skipped.
#include "RunProgram.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

namespace qbx {
namespace {

namespace fs = std::filesystem;

// The folder cups-pdf writes the jobs of this user to.
fs::path PdfFolder()
{
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "/root") / "PDF";
}

// The newest PDF file in the folder that was written after `since`; empty when none appears in 60 s.
fs::path WaitForNewPdf(fs::file_time_type since)
{
    for (int attempt = 0; attempt < 600; ++attempt) {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(PdfFolder(), error))
            if (entry.path().extension() == ".pdf" && entry.last_write_time() > since)
                return entry.path();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

TEST(PrintServer, QbxPrintReachesTheCupsPdfPrinter)
{
    std::string state;
    if (test::RunProgram("lpstat -p QbxPDF", state) != 0 || state.find("QbxPDF") == std::string::npos)
        GTEST_SKIP() << "no CUPS scheduler with the printer QbxPDF on this machine (scripts/start-print-server.sh "
                        "starts one where it can): "
                     << state;
    fs::create_directories(PdfFolder());
    fs::file_time_type since = fs::file_time_type::clock::now() - std::chrono::seconds(1);
    std::string output;
    // On a pseudo-terminal (`script`), so that the page counter shows; it counts each copy anew.
    int code = test::RunProgram("script -qec '" + std::string(QBX_CLI_PATH)
            + " print " QBX_TEST_DATA "/templates-run/links.qb3"
              " --data People=" QBX_TEST_DATA "/templates-run/people.csv --printer qbxpdf --copies 2' /dev/null",
        output);
    ASSERT_EQ(code, 0) << output;
    EXPECT_TRUE(output.ends_with("printing page 2\033[K\rqbx print: printing page 3\033[K\r\033[K")) << output;
    fs::path pdf = WaitForNewPdf(since);
    ASSERT_FALSE(pdf.empty()) << "cups-pdf wrote no file in " << PdfFolder();
    // cups-pdf writes the file while the job ends: it is read once it is a whole PDF.
    std::string info;
    for (int attempt = 0; attempt < 600 && info.empty(); ++attempt) {
        info = test::ProgramOutput("pdfinfo -f 1 -l 6 '" + pdf.string() + "' 2>/dev/null");
        if (info.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(info.find("Pages:           6"), std::string::npos) << "three pages, two collated copies: " << info;
    EXPECT_NE(info.find("Page    1 size:  595 x 842 pts (A4)"), std::string::npos)
        << "the job's paper is its first page's: " << info;
    fs::remove(pdf);

    std::string none;
    EXPECT_EQ(
        test::RunProgram(std::string(QBX_CLI_PATH) + " print " QBX_TEST_DATA "/prepared/small.qp3 --pages 9-", none),
        2);
    EXPECT_NE(none.find("no page of"), std::string::npos) << none;
}

} // namespace
} // namespace qbx
