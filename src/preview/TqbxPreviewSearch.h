// Text search over drawn pages: the program's one search state and a workspace's recorded page.
#pragma once

#include "platform/Geometry.h"
#include "platform/Metafile.h"

#include <memory>
#include <string>

namespace qbx {

class TqbxCustomPreviewPages;

// One per program, shared by every preview: what to find and where it was found last.
struct TqbxSearchState
{
    std::string Text;
    bool CaseSensitive = false;
    bool Found = false;
    int LastFoundRecord = -1; // the drawing record of the last match on its page
    TRect Rect; // the match, in page pixels at scale 1
    int RecordCount = 0;
};
TqbxSearchState& SearchState();

// Owned by a preview workspace: the one page it keeps recorded while a search goes on through it.
class TqbxPageTextSearch
{
public:
    // Searches from page `lastSearchedPage` (0-based) on for the next text output after the last match;
    // on a match it sets Found and Rect and keeps the page, else it stops past the last page.
    void Continue(TqbxCustomPreviewPages& pages, int& lastSearchedPage);
    // Drops the recorded page (a new layout may have changed it).
    void Forget() { recordedPage_ = -1; }

private:
    bool SearchRecordedPage(TqbxSearchState& state);
    void Record(TqbxCustomPreviewPages& pages, int index);
    Canvas& Measuring(); // made on first use, kept for the recordings and the bounds of matches

    std::unique_ptr<Canvas> measuring_;
    Metafile picture_;
    int recordedPage_ = -1;
};

} // namespace qbx
