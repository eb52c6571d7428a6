// The base of the preview's dialogs: texts from the localized table and F1 for help.
#pragma once

#include <string>

#include <QDialog>
#include <QString>

class QBoxLayout;

namespace qbx {

// A dialog created for one use by whoever shows it (on the stack, or with a Qt parent).
class TqbxDialog : public QDialog
{
public:
    // `helpName` is the dialog's class name, which the help call is given.
    TqbxDialog(const char* helpName, QWidget* parent);

    static QString Text(int number);
    static QString Text(const char* key);
    // A paper of a printer's list as shown: its name, or its size when the printer gives none.
    static QString PaperText(const std::string& name, int code);

protected:
    // Appends the OK and Cancel buttons (texts 1 and 2), which accept and reject the dialog.
    void AddOkCancel(QBoxLayout& layout);
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string helpName_;
};

} // namespace qbx
