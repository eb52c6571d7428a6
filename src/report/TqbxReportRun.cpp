// The report root's lifecycle: loading, preparing and showing, progress and the delivery of errors.
#include "base/Exceptions.h"
#include "base/Patterns.h"
#include "base/Unicode.h"
#include "engine/TqbxEngine.h"
#include "engine/TqbxPreviewPages.h"
#include "engine/TqbxPrinters.h"
#include "formats/TqbxResources.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "report/TqbxReport.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

namespace qbx {
namespace {

// Res returns the text that the resources singleton holds for key.
std::string Res(const char* key)
{
    return TqbxResources::Instance().Get(key);
}

// The factory is created empty on first use, and SetPreviewWindowFactory replaces it.
// ShowPreparedReport treats an empty factory as meaning that no preview window can be made.
TqbxPreviewWindowFactory& InstalledPreviewWindowFactory()
{
    static TqbxPreviewWindowFactory factory;
    return factory;
}

} // namespace

void SetPreviewWindowFactory(TqbxPreviewWindowFactory factory)
{
    InstalledPreviewWindowFactory() = std::move(factory);
}

const TqbxPreviewWindowFactory& PreviewWindowFactory()
{
    return InstalledPreviewWindowFactory();
}

// The preview pages are created on first access and are owned by the report.
TqbxPreviewPages& TqbxReport::PreviewPages()
{
    if (!previewPages_)
        previewPages_ = std::make_unique<TqbxPreviewPages>(*this);
    return *previewPages_;
}

// The report is cleared first, so a failed load leaves an empty report with FileName empty.
// FileName is set only after a successful load.
bool TqbxReport::LoadFromFile(const std::string& fileName, bool raiseIfMissing)
{
    Clear();
    FileName.clear();
    bool exists = FileExists(fileName);
    // A missing file returns false only when raiseIfMissing is false. Otherwise the open fails
    // just below and throws EFileError.
    if (!exists && !raiseIfMissing)
        return false;
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EFileError("Cannot open file " + fileName);
    // loadingFrom_ and templateChain_ are restored on both success and exception. This lets a load
    // nested inside LoadFromStream unwind back to the enclosing file.
    std::string outer = loadingFrom_;
    loadingFrom_ = fileName;
    templateChain_.push_back(ResolveLinks(fileName));
    auto restore = [&] {
        templateChain_.pop_back();
        loadingFrom_ = outer;
    };
    try {
        LoadFromStream(in);
    } catch (...) {
        restore();
        throw;
    }
    restore();
    FileName = fileName;
    return true;
}

std::string TqbxReport::FileBesideTemplate(const std::string& name) const
{
    // Empty names, absolute paths and names that already exist are returned unchanged. Otherwise
    // the file beside the template is tried, and the original name comes back if that does not
    // exist either.
    if (name.empty() || name.front() == '/' || FileExists(name))
        return name;
    std::string beside = BesideFile(FileName, name);
    return FileExists(beside) ? beside : name;
}

// The engine is created on first use and is owned by the report.
TqbxEngine& TqbxReport::Engine()
{
    if (!engine_)
        engine_ = std::make_unique<TqbxEngine>(*this);
    return *engine_;
}

bool TqbxReport::PrepareReport(bool clearLastReport)
{
    if (clearLastReport)
        PreviewPages().Clear();
    Errors.Clear();
    Terminated = false;
    // Every dataset entry without a live dataset adds one error. Any such error ends preparation
    // before the template is saved or run.
    for (int i = 0; i < DataSets.Count(); ++i)
        if (!DataSets.Item(i)->DataSet())
            Errors.Add(FillPattern(Res("clDSNotExist"), { DataSets.Item(i)->StoredName() }));
    if (!Errors.Empty()) {
        ShowErrors();
        return false;
    }
    // Whatever the run changes in the template is undone by reading this copy back afterwards.
    std::string password = ReportOptions.Password;
    ReportOptions.Password.clear();
    std::stringstream snapshot;
    SaveToStream(snapshot, true, false);
    bool result = false;
    try {
        if (OnBeginDoc)
            OnBeginDoc(*this);
        if (PrepareScript()) {
            RunMainBlock();
            result = Engine().Run();
        }
        if (result && OnEndDoc)
            OnEndDoc(*this);
    } catch (const std::exception& e) {
        Errors.Add(e.what());
        result = false;
    }
    // The errors are copied before the reload and put back afterwards, so the run's messages are
    // what gets shown whatever the reload does to Errors.
    std::vector<std::string> errors = Errors.Items();
    snapshot.seekg(0);
    // Reloading is true only while the snapshot is read back, and it is reset even if reading
    // throws.
    Reloading = true;
    try {
        LoadFromStream(snapshot);
    } catch (...) {
        Reloading = false;
        ReportOptions.Password = password;
        throw;
    }
    Reloading = false;
    ReportOptions.Password = password;
    Errors.Clear();
    for (const std::string& error : errors)
        Errors.Add(error);
    if (!Errors.Empty()) {
        ShowErrors();
        return false;
    }
    return result;
}

Timer& TqbxReport::PrepareTimer()
{
    if (!prepareTimer_) {
        // The timer is created once and reused. Its callback disables the timer first, so each
        // enabling prepares the report once. PrepareReport(false) leaves the pages that ShowReport
        // may already have cleared.
        prepareTimer_ = CurrentPlatform().GetUi().CreateTimer(
            [this] {
                prepareTimer_->SetEnabled(false);
                PrepareReport(false);
            },
            50);
    }
    return *prepareTimer_;
}

void TqbxReport::ShowReport(bool clearLastReport)
{
    if (clearLastReport)
        PreviewPages().Clear();
    // In the default mode the preview appears at once and the timer fills the pages afterwards. In
    // old-style progress mode the report is prepared first and shown only if that succeeds.
    if (!OldStyleProgress()) {
        PrepareTimer().SetEnabled(true);
        ShowPreparedReport();
    } else if (PrepareReport(false)) {
        ShowPreparedReport();
    }
}

void TqbxReport::ShowPreparedReport()
{
    // A preview that is already bound is only reinitialised, and no new window is made.
    if (preview_) {
        preview_->Init(*this);
        return;
    }
    std::string problem;
    if (!PreviewWindowFactory())
        problem = "The preview window is not available in this program";
    else if (PreviewOptions.Modal && !CanShowModalWindows())
        problem = "The preview window cannot be shown without a display";
    // ShowErrors may throw in re-throw mode. The timer is disabled before that happens.
    if (!problem.empty()) {
        // Nothing can show the pages, so nothing is left to fill them for.
        if (prepareTimer_)
            prepareTimer_->SetEnabled(false);
        Errors.Clear();
        Errors.Add(problem);
        ShowErrors();
        return;
    }
    std::unique_ptr<TqbxCustomPreviewWindow> window = PreviewWindowFactory()(*this);
    // The window's preview control is bound to the report before the window is initialised.
    SetPreview(&window->PreviewControl());
    window->Init();
    if (OnPreview)
        OnPreview(*this);
    if (PreviewOptions.Maximized)
        window->SetDesignedPosition();
    // A modal window is destroyed as soon as ShowModal returns, and the timer is stopped. A
    // non-modal window takes ownership of itself and frees itself on close.
    if (PreviewOptions.Modal) {
        window->ShowModal();
        window.reset(); // its preview unbinds itself
        if (prepareTimer_)
            prepareTimer_->SetEnabled(false);
    } else {
        window.release()->ShowAndFreeOnClose();
    }
}

void TqbxReport::ShowErrors()
{
    std::string text = Res("clErrors") + "\r\n" + Errors.Text();
    // Message boxes show the text, silent mode drops it, and re-throw mode turns it into an
    // Exception that the caller must handle.
    switch (EngineOptions.NewSilentMode) {
    case simMessageBoxes:
        CurrentPlatform().GetUi().MessageBox(text, Res("mbError"), mtError);
        break;
    case simSilent:
        break;
    case simReThrow:
        throw Exception(text);
    }
}

bool TqbxReport::ShowsProgressWindow(TqbxProgressType type) const
{
    // Running progress gets a window only in old-style mode, while exporting and printing need
    // only ShowProgress. With the new style, ptRunning gives false; ptPrinting gives true whenever
    // ShowProgress is true.
    return (OldStyleProgress() || type != ptRunning) && ShowProgress();
}

void TqbxReport::ProgressStart(TqbxProgressType type)
{
    if (OnProgressStart)
        OnProgressStart(*this, type, 0);
    if (ShowsProgressWindow(type)) {
        // The old window is destroyed before the new one is created, so at most one progress
        // window exists.
        progressWindow_.reset();
        progressWindow_ = CurrentPlatform().GetUi().CreateProgressWindow(Res("100"));
    }
    if (preview_ && type == ptRunning)
        preview_->RunStart();
    CurrentPlatform().GetUi().ProcessMessages();
}

void TqbxReport::Progress(TqbxProgressType type, int value)
{
    if (OnProgress)
        OnProgress(*this, type, value);
    if (ShowsProgressWindow(type) && progressWindow_) {
        // Exporting and printing have their own texts. For running, FinalPass chooses between the
        // final-pass text and the first-pass text.
        const char* key = type == ptExporting ? "prExporting"
            : type == ptPrinting              ? "prPrinting"
            : FinalPass                       ? "prRunning"
                                              : "prRunningFirst";
        progressWindow_->SetMessage(FillPattern(Res(key), { std::to_string(value) }));
        // Cancelling in the progress window sets Terminated.
        if (progressWindow_->Cancelled())
            Terminated = true;
    }
    if (preview_ && type == ptRunning)
        preview_->RunProgress(value - 1);
    // Pending UI events are handled after every step, which is how a click on cancel gets seen
    // during a long run.
    CurrentPlatform().GetUi().ProcessMessages();
}

void TqbxReport::ProgressStop(TqbxProgressType type)
{
    if (OnProgressStop)
        OnProgressStop(*this, type, 0);
    if (ShowsProgressWindow(type))
        progressWindow_.reset();
    if (preview_ && type == ptRunning)
        preview_->RunStop();
    CurrentPlatform().GetUi().ProcessMessages();
}

void TqbxReport::ProgressMessage(const std::string& text)
{
    // The progress window shows the message only in old-style mode while the engine runs. An
    // attached preview always gets it.
    if (OldStyleProgress() && EngineRunning && ShowProgress() && progressWindow_)
        progressWindow_->SetMessage(text);
    if (preview_)
        preview_->ProgressMessage(text);
    CurrentPlatform().GetUi().ProcessMessages();
}

std::unique_ptr<SettingsStore> TqbxReport::OpenSettingsStore() const
{
    return qbx::OpenSettingsStore(IniFile());
}

void TqbxReport::SelectConfiguredPrinter()
{
    TqbxPrinters& printers = TqbxPrinters::Instance();
    // When the configured printer name is not found, the index is negative and the current printer
    // selection stays as it is.
    int index = printers.IndexOf(PrintOptions.Printer);
    if (index >= 0)
        printers.SetPrinterIndex(index);
}

} // namespace qbx
