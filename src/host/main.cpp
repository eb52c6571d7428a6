// qbx-host: the one-window host program.
#include "base/FormatSettings.h"
#include "export/PageExportFilter.h"
#include "host/TForm1.h"
#include "platform/Settings.h"
#include "platform/qt/QtPlatform.h"
#include "preview/TqbxPreviewForm.h"
#include "preview/TqbxPrintDialog.h"
#include "report/ClassRegistry.h"
#include "script/qt/TksFormsLibrary.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // The Qt application object is made first, because Qt needs it before any widget, such as the
    // form below, is created.
    std::unique_ptr<QApplication> app = qbx::CreateApplication(argc, argv);
    qbx::QtPlatform platform;
    platform.LoadFontsInBackground();
    qbx::RegisterWidgetScriptLibraries();
    qbx::RegisterPreviewWindow();
    qbx::RegisterPrintDialog();
    qbx::RegisterPageExportFilters();
    qbx::LoadRegionalSettings(qbx::SystemFormatSettings());
    qbx::RegisterStandardClasses();
    qbx::TForm1 form;
    form.show();
    // Runs the Qt event loop until the application quits; its result becomes the process exit
    // code.
    return app->exec();
}
