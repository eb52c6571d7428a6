// qbx print: the printer chosen by name, the range and the copies handed to the report's print.
#include "cli/PrintCommand.h"

#include "base/Exceptions.h"
#include "cli/CommandLine.h"
#include "cli/RunInputs.h"
#include "cli/TerminalProgress.h"
#include "engine/TqbxPreviewPages.h"
#include "engine/TqbxPrinters.h"
#include "report/TqbxReport.h"

#include <ostream>

namespace qbx::cli {
namespace {

std::string InstalledPrinters(const TqbxPrinters& printers)
{
    std::string list;
    for (const std::string& name : printers.Names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

// Makes the named printer current; an error text naming the installed printers when it is not one.
std::string ChoosePrinter(const std::string& name)
{
    TqbxPrinters& printers = TqbxPrinters::Instance();
    if (!printers.HasPhysicalPrinters())
        return "no printer is installed";
    if (name.empty())
        return "";
    int index = printers.IndexOf(name);
    if (index < 0)
        return "unknown printer '" + name + "'; the installed printers are: " + InstalledPrinters(printers);
    printers.SetPrinterIndex(index);
    return "";
}

} // namespace

int RunPrint(const Options& options, std::ostream& err)
{
    if (std::string problem = ChoosePrinter(options.Printer); !problem.empty()) {
        err << "qbx print: " << problem << "\n";
        return exitUsage;
    }
    TqbxReport report;
    TqbxPreviewPages& pages = report.PreviewPages();
    TerminalProgress progress(report, "qbx print", err);
    try {
        if (int code = ReadyPages(report, options, progress, "nothing was printed", err); code != exitSuccess)
            return code;
        if (!options.Pages.empty() && PrintPageNumbers(options.Pages, pages.PageCount()).empty()) {
            err << "qbx print: no page of " << options.Input << " is in the range '" << options.Pages << "'\n";
            return exitUsage;
        }
        // The command line's choices stand in for the dialog's, for this print only.
        TqbxPrintOptions own;
        own.Assign(report.PrintOptions);
        report.PrintOptions.ShowDialog = false;
        report.PrintOptions.Printer = TqbxPrinters::Instance().Current().Name;
        report.PrintOptions.PageNumbers = options.Pages;
        if (options.Copies > 0)
            report.PrintOptions.Copies = options.Copies;
        bool printed = pages.Print();
        report.PrintOptions.Assign(own);
        if (progress.Interrupted())
            return progress.StoppedWith("the print was cut short");
        return printed ? exitSuccess : exitUsage;
    } catch (const Exception& e) {
        err << "qbx print: " << e.what() << "\n";
        return exitUsage;
    }
}

} // namespace qbx::cli
