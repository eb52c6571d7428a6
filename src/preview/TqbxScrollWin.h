// TqbxScrollWin: a scrolling area measured in whole pixels, with ranges, positions and line and page steps.
#pragma once

#include <QAbstractScrollArea>

namespace qbx {

// A widget; Qt's parent ownership frees it. The scroll bars' maximum is the range less the page (0 when
// the range is smaller), their page the visible client size.
class TqbxScrollWin : public QAbstractScrollArea
{
public:
    explicit TqbxScrollWin(QWidget* parent = nullptr);

    int HorzPosition() const { return horzPosition_; }
    int VertPosition() const { return vertPosition_; }
    // Clamped to 0 .. range - page; a change scrolls the client area and moves the scroll bar.
    void SetHorzPosition(int value);
    void SetVertPosition(int value);
    int HorzRange() const { return horzRange_; }
    int VertRange() const { return vertRange_; }
    void SetHorzRange(int value);
    void SetVertRange(int value);
    int HorzPage() const; // the client width
    int VertPage() const; // the client height
    // Puts both positions back inside their ranges.
    void ClampPositions();

    int SmallChange = 1; // a line step of the scroll bars
    int LargeChange = 10; // a page step of the scroll bars

protected:
    // Called after a position changed, with the new value in place.
    virtual void PositionChanged(bool vertical) { (void)vertical; }
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void SetPosition(bool vertical, int value);
    void UpdateScrollBar(bool vertical);
    void ScrollBarAction(bool vertical, int action);

    int horzPosition_ = 0, vertPosition_ = 0;
    int horzRange_ = 0, vertRange_ = 0;
    bool syncing_ = false;
};

} // namespace qbx
