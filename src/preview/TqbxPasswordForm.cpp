// The password window's controls.
#include "preview/TqbxPasswordForm.h"

#include "platform/qt/QtConvert_p.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qbx {

TqbxPasswordForm::TqbxPasswordForm(const std::string& caption, const std::string& prompt, QWidget* parent)
    : TqbxDialog("TqbxPasswordForm", parent)
    , PasswordE(new QLineEdit(this))
{
    // The caption and prompt come in as std::string and are converted for Qt.
    setWindowTitle(ToQString(caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(prompt), this));
    // Password echo mode keeps the typed text from showing.
    PasswordE->setEchoMode(QLineEdit::Password);
    // "*" for each character, whatever the style would show.
    PasswordE->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    layout->addWidget(PasswordE);
    AddOkCancel(*layout);
    // Focus goes to the field so the password can be typed at once.
    PasswordE->setFocus();
}

} // namespace qbx
