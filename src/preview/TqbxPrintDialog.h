// TqbxPrintDialog: the choices of one print (printer, pages, copies, print mode, parity, duplex, order).
#pragma once

#include "preview/TqbxDialog.h"
#include "report/TqbxOptions.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace qbx {

class TqbxReport;

// Created for one print on `report`, which outlives it. OK writes the report's print options, the current
// printer and its print file; Cancel makes the previous printer current again.
class TqbxPrintDialog : public TqbxDialog
{
public:
    explicit TqbxPrintDialog(TqbxReport& report, QWidget* parent = nullptr);

    // Shows the dialog modally; true when it was confirmed. `duplexChoice` gets the duplex item (0: as
    // the pages say).
    static bool Execute(TqbxReport& report, int& duplexChoice);

    QComboBox* PrinterCB;
    QLabel* WhereL;
    QPushButton* PropertiesB;
    QCheckBox* FileCB; // print to file
    QRadioButton *AllRB, *CurPageRB, *PageNumbersRB;
    QLineEdit* PageNumbersE;
    QSpinBox* CopiesE;
    QCheckBox* CollateCB;
    QLabel* CollatePicture;
    QComboBox* PrintModeCB;
    QComboBox* SheetCB; // "Print on sheet"
    QComboBox* PrintPagesCB; // all, odd, even
    QComboBox* DuplexCB;
    QComboBox* OrderCB; // direct, reverse
    int DuplexChoice() const;

    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* CreatePrinterGroup();
    QGroupBox* CreatePagesGroup();
    QGroupBox* CreateCopiesGroup();
    QGroupBox* CreateModeGroup();
    QGroupBox* CreateOtherGroup();
    void ShowOptions(const TqbxPrintOptions& options);
    void PrinterChosen(int index);
    void ModeChosen(int mode);
    void ShowCollatePicture();
    void FillSheets();
    bool AskForFile();

    TqbxReport& report_;
    int previousPrinter_;
};

// Gives the program the print dialog (it refuses to show without a display); called once at start-up.
void RegisterPrintDialog();

} // namespace qbx
