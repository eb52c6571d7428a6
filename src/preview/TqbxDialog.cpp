// Localized texts and the help key shared by the preview's dialogs.
#include "preview/TqbxDialog.h"

#include "formats/TqbxResources.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>

namespace qbx {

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
    if (event->key() == Qt::Key_F1) {
        TqbxResources::Instance().Help(helpName_);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace qbx
