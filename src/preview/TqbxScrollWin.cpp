// The scroll window base of the preview workspaces.
#include "preview/TqbxScrollWin.h"

#include <algorithm>

#include <QScrollBar>

namespace qbx {

TqbxScrollWin::TqbxScrollWin(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
        [this](int action) { ScrollBarAction(false, action); });
    connect(
        verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) { ScrollBarAction(true, action); });
}

int TqbxScrollWin::HorzPage() const
{
    return viewport()->width();
}

int TqbxScrollWin::VertPage() const
{
    return viewport()->height();
}

void TqbxScrollWin::SetHorzPosition(int value)
{
    SetPosition(false, value);
}

void TqbxScrollWin::SetVertPosition(int value)
{
    SetPosition(true, value);
}

// With range 500 and page 200, a value is clamped to 0..300, so 350 becomes 300. Moving from 100
// to 300 scrolls the viewport by -200, moving the content up.
void TqbxScrollWin::SetPosition(bool vertical, int value)
{
    int range = vertical ? vertRange_ : horzRange_;
    int page = vertical ? VertPage() : HorzPage();
    value = std::clamp(value, 0, std::max(0, range - page));
    int& position = vertical ? vertPosition_ : horzPosition_;
    if (value == position)
        return;
    int difference = position - value;
    position = value;
    // The bar is updated first under syncing_, so its value change does not come back through
    // scrollContentsBy while the position is already set.
    UpdateScrollBar(vertical);
    if (vertical)
        viewport()->scroll(0, difference);
    else
        viewport()->scroll(difference, 0);
    PositionChanged(vertical);
}

void TqbxScrollWin::SetHorzRange(int value)
{
    horzRange_ = std::max(0, value);
    UpdateScrollBar(false);
}

void TqbxScrollWin::SetVertRange(int value)
{
    vertRange_ = std::max(0, value);
    UpdateScrollBar(true);
}

// This applies the clamp again after a range or the client size has shrunk.
void TqbxScrollWin::ClampPositions()
{
    SetHorzPosition(horzPosition_);
    SetVertPosition(vertPosition_);
}

void TqbxScrollWin::UpdateScrollBar(bool vertical)
{
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    int range = vertical ? vertRange_ : horzRange_;
    int page = vertical ? VertPage() : HorzPage();
    syncing_ = true;
    // A range smaller than the page gives maximum 0, matching the clamp in SetPosition.
    bar->setRange(0, range < page ? 0 : range - page);
    bar->setPageStep(std::max(1, page));
    bar->setSingleStep(SmallChange);
    bar->setValue(vertical ? vertPosition_ : horzPosition_);
    syncing_ = false;
}

// The slider position set here replaces the one the action computed, before the bar applies it as
// its value. Page steps therefore move by LargeChange rather than the client size.
void TqbxScrollWin::ScrollBarAction(bool vertical, int action)
{
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    int position = vertical ? vertPosition_ : horzPosition_;
    int range = vertical ? vertRange_ : horzRange_;
    switch (action) {
    case QAbstractSlider::SliderPageStepAdd:
        bar->setSliderPosition(position + LargeChange);
        break;
    case QAbstractSlider::SliderPageStepSub:
        bar->setSliderPosition(position - LargeChange);
        break;
    case QAbstractSlider::SliderToMaximum:
        // Setting the range is clamped by the bar to its maximum, range - page.
        bar->setSliderPosition(range);
        break;
    default:
        break; // line steps, tracking and the minimum are the scroll bar's own
    }
}

void TqbxScrollWin::scrollContentsBy(int, int)
{
    // Bar values set from UpdateScrollBar are ignored. The deltas are unused, and both positions
    // are read back from the bars.
    if (syncing_)
        return;
    SetPosition(false, horizontalScrollBar()->value());
    SetPosition(true, verticalScrollBar()->value());
}

void TqbxScrollWin::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A resize changes the page, so both bars' maxima and page steps are recomputed. The positions
    // themselves are not clamped here.
    UpdateScrollBar(false);
    UpdateScrollBar(true);
}

} // namespace qbx
