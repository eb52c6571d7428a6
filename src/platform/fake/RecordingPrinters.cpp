// Test printers that log their job calls.
#include "platform/fake/RecordingPrinters.h"

namespace qbx::fake {

RecordingPrinter::RecordingPrinter(std::string name, std::vector<std::string>& log)
    : log_(log)
{
    Name = std::move(name);
    // The port is derived from the length of the name, so "Office" gets "Room 6" and "Lab" gets
    // "Room 3".
    Port = "Room " + std::to_string(Name.size());
}

void RecordingPrinter::BeginDoc()
{
    // The target file is added to the line only when PrintFileName is set.
    log_.push_back("BeginDoc " + Name + (PrintFileName.empty() ? "" : " to " + PrintFileName));
}

void RecordingPrinter::BeginPage()
{
    log_.push_back("BeginPage");
}

void RecordingPrinter::EndPage()
{
    log_.push_back("EndPage");
}

void RecordingPrinter::EndDoc()
{
    log_.push_back("EndDoc");
}

void RecordingPrinter::Abort()
{
    log_.push_back("Abort");
}

void RecordingPrinter::SetupPage(
    int paper, TqbxPageOrientation orientation, long double width, long double height, int bin, int duplex, int copies)
{
    // The base class sets up the page first, so if it throws, nothing is logged.
    TqbxVirtualPrinter::SetupPage(paper, orientation, width, height, bin, duplex, copies);
    log_.push_back("Setup " + std::to_string(paper) + (orientation == poLandscape ? " landscape" : " portrait")
        + " bin " + std::to_string(bin) + " duplex " + std::to_string(duplex) + " copies " + std::to_string(copies));
}

std::unique_ptr<TqbxCustomPrinter> RecordingPrinters::CreatePrinter(const std::string& name)
{
    return std::make_unique<RecordingPrinter>(name, Log);
}

} // namespace qbx::fake
