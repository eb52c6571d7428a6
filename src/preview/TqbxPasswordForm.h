// TqbxPasswordForm: asks for the password of a protected template.
#pragma once

#include "preview/TqbxDialog.h"

class QLineEdit;

namespace qbx {

// Created for one question by the UI layer.
class TqbxPasswordForm : public TqbxDialog
{
public:
    TqbxPasswordForm(const std::string& caption, const std::string& prompt, QWidget* parent = nullptr);
    QLineEdit* PasswordE; // shows "*" for each character
};

} // namespace qbx
