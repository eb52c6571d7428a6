// The text search of the preview: pages are recorded once as drawing commands and their text outputs read.
#include "preview/TqbxPreviewSearch.h"

#include "base/Unicode.h"
#include "engine/TqbxCustomPreviewPages.h"
#include "platform/Platform.h"

#include <numeric>

#include <QString>

namespace qbx {
namespace {

// Plain substring test on the text output; without case sensitivity both sides are upper-cased
// first, and the search text is read as UTF-8.
bool Contains(const std::u16string& text, const TqbxSearchState& state)
{
    QString haystack = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    QString needle = QString::fromStdString(state.Text);
    if (!state.CaseSensitive)
        return haystack.toUpper().contains(needle.toUpper());
    return haystack.contains(needle);
}

// The cell a text output covers: its origin, the sum of its advances and the font's cell height.
TRect TextBounds(const CanvasCommand& command, Canvas& measuring)
{
    // A wrapped text output already carries its rectangle; other outputs get one from their
    // advances.
    if (command.Type == CanvasCommand::TextWrapped)
        return command.Rect;
    measuring.Font = command.Font;
    std::vector<int> advances = command.Advances;
    if (advances.empty())
        advances = measuring.CharAdvances(command.Text);
    int width = std::accumulate(advances.begin(), advances.end(), 0);
    TPoint origin = command.Points.empty() ? TPoint {} : command.Points[0];
    // Advances 7, 7 and 4 at origin (10, 20) with a 16-pixel font height give (10, 20, 28, 36).
    return { origin.X, origin.Y, origin.X + width, origin.Y + measuring.FontMetrics().Height };
}

} // namespace

TqbxSearchState& SearchState()
{
    static TqbxSearchState state;
    return state;
}

Canvas& TqbxPageTextSearch::Measuring()
{
    if (!measuring_)
        measuring_ = CurrentPlatform().CreateMeasuringCanvas(96);
    return *measuring_;
}

void TqbxPageTextSearch::Record(TqbxCustomPreviewPages& pages, int index)
{
    TPoint size = pages.GetPageSize(index);
    MetafileCanvas recorder({ size.X, size.Y }, Measuring());
    // Drawn at scale 1 with no offset, so the recorded coordinates are the page pixels that Rect
    // is kept in.
    pages.DrawPage(index, recorder, 1, 1, 0, 0);
    picture_ = recorder.TakePicture();
    recordedPage_ = index;
}

bool TqbxPageTextSearch::SearchRecordedPage(TqbxSearchState& state)
{
    state.RecordCount = 0;
    for (const CanvasCommand& command : picture_.Commands) {
        bool isText = command.Type == CanvasCommand::TextOut || command.Type == CanvasCommand::TextWrapped;
        // RecordCount is the command's position in the picture, text or not; a match must lie past
        // LastFoundRecord, so after a match at record 12 the search resumes at 13.
        if (isText && state.RecordCount > state.LastFoundRecord && Contains(command.Text, state)) {
            state.Found = true;
            state.Rect = TextBounds(command, Measuring());
            state.LastFoundRecord = state.RecordCount;
            return true;
        }
        ++state.RecordCount;
    }
    return false;
}

void TqbxPageTextSearch::Continue(TqbxCustomPreviewPages& pages, int& lastSearchedPage)
{
    TqbxSearchState& state = SearchState();
    state.Found = false;
    while (lastSearchedPage < pages.PageCount()) {
        // Continuing on the page recorded last reuses its recording instead of drawing it again.
        if (recordedPage_ != lastSearchedPage)
            Record(pages, lastSearchedPage);
        if (SearchRecordedPage(state))
            return;
        // On the next page, matches may start at its first record; with no match anywhere
        // lastSearchedPage ends at PageCount().
        state.LastFoundRecord = -1;
        ++lastSearchedPage;
    }
}

} // namespace qbx
