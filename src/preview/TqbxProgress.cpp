// The progress window: message, bar, cancel, and the window it keeps disabled meanwhile.
#include "preview/TqbxProgress.h"

#include "platform/qt/QtConvert_p.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>

namespace qbx {

TqbxProgress::TqbxProgress(const std::string& caption, QWidget* parent)
    : TqbxDialog("TqbxProgress", parent)
    , MessageL(new QLabel(this))
    , Bar(new QProgressBar(this))
    , CancelB(new QPushButton(Text(2), this))
{
    setWindowTitle(ToQString(caption));
    setFixedSize(300, 110);
    MessageL->setGeometry(10, 15, 280, 20);
    MessageL->setAlignment(Qt::AlignCenter);
    Bar->setGeometry(10, 40, 280, 18);
    CancelB->setGeometry(112, 72, 75, 25);
    connect(CancelB, &QPushButton::clicked, this, [this] {
        cancelled_ = true;
        close();
    });
    // A QPointer becomes null if that window is deleted first, so releasing it later skips it.
    disabledWindow_ = QApplication::activeWindow();
    if (disabledWindow_ && disabledWindow_ != this)
        disabledWindow_->setEnabled(false);
}

TqbxProgress::~TqbxProgress()
{
    ReleaseDisabledWindow();
}

// This runs from both hideEvent and the destructor, and clearing the pointer makes the second call
// do nothing.
void TqbxProgress::ReleaseDisabledWindow()
{
    if (disabledWindow_)
        disabledWindow_->setEnabled(true);
    disabledWindow_ = nullptr;
}

void TqbxProgress::Start(int maximum, const std::string& message, bool showBar, bool showCancel)
{
    cancelled_ = false;
    CancelB->setVisible(showCancel);
    Bar->setVisible(showBar);
    // Without a bar the message moves down from 15 to 35, into the space the bar would take.
    MessageL->move(10, showBar ? 15 : 35);
    Bar->setRange(0, maximum);
    Bar->setValue(0);
    SetMessage(message);
    show();
    // Processing events lets the window paint while the caller's long work keeps the event loop
    // from running.
    QApplication::processEvents();
}

void TqbxProgress::SetPosition(int position)
{
    Bar->setValue(position);
    raise();
    QApplication::processEvents();
}

void TqbxProgress::SetMessage(const std::string& text)
{
    MessageL->setText(ToQString(text));
    if (!isVisible())
        show();
    QApplication::processEvents();
}

void TqbxProgress::hideEvent(QHideEvent* event)
{
    ReleaseDisabledWindow();
    TqbxDialog::hideEvent(event);
}

void TqbxProgress::mousePressEvent(QMouseEvent* event)
{
    // The offset from the frame's corner to the cursor is kept so the grabbed point stays under
    // the cursor while dragging.
    dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TqbxProgress::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - dragOffset_);
}

} // namespace qbx
