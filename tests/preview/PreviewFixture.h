// A prepared report shown in a preview control or window on the offscreen platform.
#pragma once

#include "cli/RunInputs.h"
#include "engine/TqbxPreviewPages.h"
#include "preview/TqbxPreview.h"
#include "preview/TqbxPreviewWorkspace.h"
#include "report/ClassRegistry.h"
#include "report/TqbxReport.h"

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace qbx::test {

// Loads a template of tests/data/templates-run with the people as its data, and prepares it.
inline void PreparePeopleReport(TqbxReport& report, const char* templateName)
{
    RegisterStandardClasses();
    report.EngineOptions.NewSilentMode = simReThrow;
    report.LoadFromFile(std::string(QBX_TEST_DATA "/templates-run/") + templateName, true);
    cli::AttachCsvData(report, { { "People", QBX_TEST_DATA "/templates-run/people.csv" } });
    ASSERT_TRUE(report.PrepareReport(true)) << report.Errors.Text();
}

// Answers the next modal dialog that opens: `answer` fills it in and decides between OK and Cancel.
inline void AnswerNextDialog(std::function<bool(QDialog&)> answer)
{
    QTimer::singleShot(0, [answer = std::move(answer)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no dialog opened";
        answer(*dialog) ? dialog->accept() : dialog->reject();
    });
}

// A wheel turn of `notches` over a widget, with Ctrl held or not.
inline void TurnWheel(QWidget& widget, int notches, bool ctrl)
{
    QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    QWheelEvent event(at, widget.mapToGlobal(at), {}, { 0, notches * 120 }, Qt::NoButton,
        ctrl ? Qt::ControlModifier : Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

// The client point of a position on a prepared page of the workspace: `x`, `y` in page pixels at scale 1.
inline QPoint PagePoint(TqbxPreviewWorkspace& workspace, int pageIndex, long double x, long double y)
{
    TRect page = workspace.PageRect(pageIndex);
    return { page.Left - workspace.HorzPosition() + static_cast<int>(x * workspace.Zoom),
        page.Top - workspace.VertPosition() + static_cast<int>(y * workspace.Zoom) };
}

} // namespace qbx::test
