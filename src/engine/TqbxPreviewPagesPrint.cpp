// The store's Print: the print options or the dialog's choices, the sheet of the scaling modes, the
// host's callbacks around the print, and the options given back afterwards.
#include "engine/TqbxPreviewPages.h"
#include "engine/TqbxPrintRun.h"
#include "engine/TqbxPrinters.h"
#include "formats/TqbxResources.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxReport.h"

namespace qbx {
namespace {

TqbxPrintDialogHook& InstalledPrintDialog()
{
    static TqbxPrintDialogHook dialog;
    return dialog;
}

} // namespace

void SetPrintDialog(TqbxPrintDialogHook dialog)
{
    InstalledPrintDialog() = std::move(dialog);
}

const TqbxPrintDialogHook& PrintDialog()
{
    return InstalledPrintDialog();
}

bool TqbxPreviewPages::Print()
{
    TqbxResources& texts = TqbxResources::Instance();
    TqbxPrinters& printers = TqbxPrinters::Instance();
    if (!printers.HasPhysicalPrinters()) {
        CurrentPlatform().GetUi().MessageBox(texts.Get("clNoPrinters"), texts.Get("mbError"), mtError);
        return false;
    }
    PrintScale = 1;
    TqbxPrintOptions saved;
    saved.Assign(Report.PrintOptions);
    auto restore = [&] {
        CopyNo = 0;
        Report.PrintOptions.Assign(saved);
    };
    int dialogDuplex = 0;
    Report.SelectConfiguredPrinter();
    if (Report.PrintOptions.ShowDialog) {
        if (!PrintDialog()) {
            restore();
            CurrentPlatform().GetUi().MessageBox(
                "The print dialog is not available in this program", texts.Get("mbError"), mtError);
            return false;
        }
        if (!PrintDialog()(Report, dialogDuplex)) {
            restore();
            return false;
        }
    }
    TqbxCustomPrinter& printer = printers.Current();
    TqbxPrintRun run(*this, printer, Report.PrintOptions);
    run.DialogDuplex = dialogDuplex;
    try {
        // A malformed range stops the print before anything is locked or begun.
        run.PageNumbers = PrintPageNumbers(Report.PrintOptions.PageNumbers, PageCount());
        // A range that selects no page prints nothing; only a blank text means every page.
        run.EveryPage = Report.PrintOptions.PageNumbers.find_first_not_of(' ') == std::string::npos;
    } catch (...) {
        restore();
        throw;
    }
    if (Report.PrintOptions.PrintMode != pmDefault) {
        printer.SelectPaper(Report.PrintOptions.PrintOnSheet, poPortrait, 0, 0);
        run.SheetWidth = printer.PaperWidth;
        run.SheetHeight = printer.PaperHeight;
    }
    if (Report.OnPrintReport)
        Report.OnPrintReport(Report);
    if (Report.Preview())
        Report.Preview()->Lock();
    ClearPageCache();
    auto finish = [&] {
        if (Report.OnAfterPrintReport)
            Report.OnAfterPrintReport(Report);
        restore();
    };
    try {
        run.Run();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

} // namespace qbx
