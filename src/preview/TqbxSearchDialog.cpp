// The search dialog's controls and its remembered text.
#include "preview/TqbxSearchDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qbx {

TqbxSearchDialog::TqbxSearchDialog(QWidget* parent)
    : TqbxDialog("TqbxSearchDialog", parent)
    , TextE(new QLineEdit(this))
    , TopCB(new QCheckBox(Text(304), this))
    , CaseCB(new QCheckBox(Text(305), this))
    , ReplaceE(new QLineEdit(this))
{
    setWindowTitle(Text(300));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(301), this));
    layout->addWidget(TextE);
    // The replace box is created but kept hidden and placed in no layout.
    ReplaceE->hide();
    auto* options = new QGroupBox(Text(302), this);
    auto* optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(TopCB);
    optionsLayout->addWidget(CaseCB);
    layout->addWidget(options);
    AddOkCancel(*layout);
    // The box starts with the last confirmed text, selected so that typing replaces it.
    TextE->setText(QString::fromStdString(LastText()));
    TextE->selectAll();
    TextE->setFocus();
}

std::string& TqbxSearchDialog::LastText()
{
    // This function-local static is shared by every search dialog and stays empty until the first
    // OK.
    static std::string text;
    return text;
}

void TqbxSearchDialog::accept()
{
    // Only OK updates the remembered text; Cancel keeps the earlier one.
    LastText() = TextE->text().toStdString();
    TqbxDialog::accept();
}

} // namespace qbx
