// TqbxProgress: the progress window of long work, with a message, a bar and a cancel button.
#pragma once

#include "platform/Ui.h"
#include "preview/TqbxDialog.h"

#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qbx {

// Owned by whoever shows it (the report while a run, an export or a print goes on). While it exists, the
// window that was active when it was made is disabled; dragging anywhere on it moves it.
class TqbxProgress : public TqbxDialog, public ProgressWindow
{
public:
    explicit TqbxProgress(const std::string& caption, QWidget* parent = nullptr);
    ~TqbxProgress() override;

    // Shows the window with the message, a bar from 0 to `maximum` and the cancel button as asked.
    void Start(int maximum, const std::string& message, bool showBar, bool showCancel);
    void SetPosition(int position);
    void SetMessage(const std::string& text) override;
    bool Cancelled() const override { return cancelled_; }

    QLabel* MessageL;
    QProgressBar* Bar;
    QPushButton* CancelB;

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void ReleaseDisabledWindow();

    QPointer<QWidget> disabledWindow_;
    bool cancelled_ = false;
    QPoint dragOffset_;
};

} // namespace qbx
