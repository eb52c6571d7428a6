// What the report asks of an attached preview control and of the preview window it opens; the
// preview subsystem implements both.
#pragma once

#include "base/ObjectHandles.h"

#include <functional>
#include <memory>
#include <string>

namespace qbx {

class TqbxReport;

enum TqbxProgressType { ptRunning, ptExporting, ptPrinting };

// Not owned by the report: the report only references an attached preview. The preview detaches itself
// (SetPreview(nullptr)) before it is destroyed, and the report tells it ReportDestroyed when it goes first.
class TqbxCustomPreview : public HandleTarget
{
public:
    // Binds the control to the report and its prepared pages and makes it ready to show them.
    virtual void Init(TqbxReport& report) = 0;
    // Lock stops layout and painting of pages while the store changes; Unlock lays out and repaints.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // Prepares the report again in place, keeping the view (after a drill-down click).
    virtual void Rebuild() = 0;
    // A run starts, finished page `index` (from 0), and ends.
    virtual void RunStart() = 0;
    virtual void RunProgress(int index) = 0;
    virtual void RunStop() = 0;
    // The report's plain progress message, for the status bar of a preview window.
    virtual void ProgressMessage(const std::string& text) = 0;
    // The report is being destroyed: the control forgets it and its pages.
    virtual void ReportDestroyed() = 0;
};

// The preview window a report opens when no preview control is attached. A modal one is destroyed by
// the report after it closes; a non-modal one frees itself when closed.
class TqbxCustomPreviewWindow
{
public:
    virtual ~TqbxCustomPreviewWindow() = default;
    // The window's own preview control; the report makes it its Preview.
    virtual TqbxCustomPreview& PreviewControl() = 0;
    virtual void Init() = 0;
    // Keeps the window where it was designed (a maximized window ignores a centred position).
    virtual void SetDesignedPosition() = 0;
    virtual void ShowModal() = 0;
    // Shows the window and hands it to the window system, which frees it when it closes.
    virtual void ShowAndFreeOnClose() = 0;
};

// Installed by the preview subsystem at start-up; without one, showing a report is an error.
using TqbxPreviewWindowFactory = std::function<std::unique_ptr<TqbxCustomPreviewWindow>(TqbxReport&)>;
void SetPreviewWindowFactory(TqbxPreviewWindowFactory factory);
const TqbxPreviewWindowFactory& PreviewWindowFactory();

} // namespace qbx
