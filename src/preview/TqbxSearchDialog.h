// TqbxSearchDialog: asks for the text the preview searches and how.
#pragma once

#include "preview/TqbxDialog.h"

class QCheckBox;
class QLineEdit;

namespace qbx {

// Created for one search. The text box starts with the program's last confirmed search text, selected;
// OK makes the typed text the remembered one.
class TqbxSearchDialog : public TqbxDialog
{
public:
    explicit TqbxSearchDialog(QWidget* parent = nullptr);

    QLineEdit* TextE;
    QCheckBox* TopCB; // "Search from beginning"
    QCheckBox* CaseCB; // "Case sensitive"
    QLineEdit* ReplaceE; // exists, never shown

    void accept() override;
    // The text the last confirmed search asked for.
    static std::string& LastText();
};

} // namespace qbx
