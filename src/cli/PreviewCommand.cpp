// qbx preview: a template is shown while it is prepared, a .qp3 as it was saved.
#include "cli/PreviewCommand.h"

#include "base/Exceptions.h"
#include "cli/CommandLine.h"
#include "cli/RunInputs.h"
#include "engine/TqbxPreviewPages.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "report/TqbxReport.h"

#include <ostream>

#include <QApplication>
#include <QWidget>

namespace qbx::cli {
namespace {

bool AnyWindowShown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            return true;
    return false;
}

} // namespace

int RunPreview(const Options& options, std::ostream& err)
{
    if (!CanShowModalWindows()) {
        err << "qbx preview: there is no display to show the preview window on (is DISPLAY set?); "
               "use qbx export to write the pages to a file\n";
        return exitUsage;
    }
    TqbxReport report;
    try {
        if (Extension(options.Input) == ".qp3") {
            report.PreviewPages().LoadFromFile(options.Input, true);
            report.ShowPreparedReport();
        } else {
            if (!LoadForRun(report, options, err))
                return exitReportErrors; // the message box has shown them
            report.ShowReport(true);
        }
    } catch (const Exception& e) {
        err << "qbx preview: " << e.what() << "\n";
        return exitUsage;
    }
    if (AnyWindowShown())
        QApplication::exec(); // a preview that is not modal stays until its window closes
    return report.Errors.Empty() ? exitSuccess : exitReportErrors;
}

} // namespace qbx::cli
