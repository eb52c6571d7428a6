// Localized texts and the help key shared by the preview's dialogs.
#include "preview/TqbxDialog.h"

#include "formats/TqbxResources.h"
#include "report/PaperSizes.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace qbx {

// The object name is the help name read as Latin-1, so the widget carries the same class name that
// the F1 help call is given.
TqbxDialog::TqbxDialog(const char* helpName, QWidget* parent)
    : QDialog(parent)
    , helpName_(helpName)
{
    setObjectName(QString::fromLatin1(helpName));
}

QString TqbxDialog::Text(int number)
{
    return QString::fromStdString(TqbxResources::Instance().GetByNumber(number));
}

QString TqbxDialog::Text(const char* key)
{
    return QString::fromStdString(TqbxResources::Instance().Get(key));
}

QString TqbxDialog::PaperText(const std::string& name, int code)
{
    long double width = 0, height = 0;
    // A size is shown only when the printer gives no name and PaperDimensions knows the code. A
    // nameless code it does not know falls back to the code's number, and a named paper always
    // shows its name.
    if (!name.empty() || !PaperDimensions(code, width, height))
        return name.empty() ? QString::number(code) : QString::fromStdString(name);
    // A code that PaperDimensions gives as 210 by 297 reads "210 x 297 mm".
    return QStringLiteral("%1 x %2 mm").arg(static_cast<double>(width)).arg(static_cast<double>(height));
}

void TqbxDialog::AddOkCancel(QBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(1));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(2));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout.addWidget(buttons);
}

void TqbxDialog::keyPressEvent(QKeyEvent* event)
{
    // F1 is consumed here and calls help with the stored name. Every other key goes on to QDialog,
    // which keeps its own Escape and Enter handling.
    if (event->key() == Qt::Key_F1) {
        TqbxResources::Instance().Help(helpName_);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qbx
