// The print dialog's groups, their rules and what OK writes back.
#include "preview/TqbxPrintDialog.h"

#include "engine/TqbxPreviewPages.h"
#include "engine/TqbxPrinters.h"
#include "formats/TqbxResources.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "platform/Ui.h"
#include "platform/qt/QtConvert_p.h"
#include "report/PaperSizes.h"
#include "report/TqbxReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qbx {
namespace {

QGroupBox* Group(QWidget* parent, int title, QGridLayout*& grid)
{
    auto* box = new QGroupBox(TqbxDialog::Text(title), parent);
    grid = new QGridLayout(box);
    return box;
}

// Three sheets in the order a collated (1 2 3) or uncollated (1 1 2) print lays them out.
QPixmap CollateImage(bool collate)
{
    QPixmap picture(72, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const char* numbers = collate ? "123" : "112";
    for (int i = 0; i < 3; ++i) {
        QRect sheet(2 + i * 23, 2, 20, 27);
        painter.fillRect(sheet, Qt::white);
        painter.drawRect(sheet);
        painter.drawText(sheet, Qt::AlignCenter, QString(QChar(numbers[i])));
    }
    return picture;
}

} // namespace

// The printer current at construction is kept for reject, because choosing a printer in the combo
// makes it current at once rather than on OK.
TqbxPrintDialog::TqbxPrintDialog(TqbxReport& report, QWidget* parent)
    : TqbxDialog("TqbxPrintDialog", parent)
    , report_(report)
    , previousPrinter_(TqbxPrinters::Instance().PrinterIndex())
{
    setWindowTitle(Text(200));
    // The groups stack as the printer group on top, then pages beside copies, then mode beside the
    // other choices. ShowOptions comes after all of them because it touches every control and its
    // PrinterChosen call fills SheetCB.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreatePrinterGroup());
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(CreatePagesGroup());
    row->addWidget(CreateCopiesGroup());
    row = new QHBoxLayout;
    layout->addLayout(row);
    row->addWidget(CreateModeGroup());
    row->addWidget(CreateOtherGroup());
    AddOkCancel(*layout);
    // ShowOptions draws the collate picture itself, since the toggled connection below is made
    // only afterwards and its setChecked reaches no handler.
    ShowOptions(report.PrintOptions);
    // activated is emitted only for a user's choice, not for setCurrentIndex, so PrinterChosen and
    // ModeChosen setting the combo's index do not call themselves again.
    connect(PrinterCB, &QComboBox::activated, this, [this](int index) { PrinterChosen(index); });
    connect(PrintModeCB, &QComboBox::activated, this, [this](int mode) { ModeChosen(mode); });
    connect(CollateCB, &QCheckBox::toggled, this, [this] { ShowCollatePicture(); });
    connect(PropertiesB, &QPushButton::clicked, this, [] { TqbxPrinters::Instance().Current().ShowProperties(); });
    // The filter checks "Pages:" when the range box gets focus, and clicking that radio button
    // moves focus into the box, so either way both end up chosen together.
    PageNumbersE->installEventFilter(this);
    connect(PageNumbersRB, &QRadioButton::clicked, this, [this] { PageNumbersE->setFocus(); });
}

bool TqbxPrintDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the range box chooses "Pages:".
    if (watched == PageNumbersE && event->type() == QEvent::FocusIn)
        PageNumbersRB->setChecked(true);
    // The event is never swallowed; it always goes on to the base class.
    return TqbxDialog::eventFilter(watched, event);
}

QGroupBox* TqbxPrintDialog::CreatePrinterGroup()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = Group(this, 201, grid);
    PrinterCB = new QComboBox(this);
    // Items follow the order of Names(), so PrinterChosen takes a combo index as the printer
    // index.
    for (const std::string& name : TqbxPrinters::Instance().Names())
        PrinterCB->addItem(ToQString(name));
    WhereL = new QLabel(this);
    PropertiesB = new QPushButton(Text(209), this);
    FileCB = new QCheckBox(Text(210), this);
    grid->addWidget(new QLabel(Text(212), this), 0, 0);
    grid->addWidget(PrinterCB, 0, 1);
    grid->addWidget(PropertiesB, 0, 2);
    grid->addWidget(new QLabel(Text(208), this), 1, 0);
    grid->addWidget(WhereL, 1, 1);
    grid->addWidget(FileCB, 1, 2);
    return group;
}

QGroupBox* TqbxPrintDialog::CreatePagesGroup()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = Group(this, 202, grid);
    AllRB = new QRadioButton(Text(3), this);
    CurPageRB = new QRadioButton(Text(4), this);
    PageNumbersRB = new QRadioButton(Text(5), this);
    PageNumbersE = new QLineEdit(this);
    auto* explanation = new QLabel(Text(9), this);
    explanation->setWordWrap(true);
    grid->addWidget(AllRB, 0, 0, 1, 2);
    grid->addWidget(CurPageRB, 1, 0, 1, 2);
    grid->addWidget(PageNumbersRB, 2, 0);
    grid->addWidget(PageNumbersE, 2, 1);
    grid->addWidget(explanation, 3, 0, 1, 2);
    return group;
}

QGroupBox* TqbxPrintDialog::CreateCopiesGroup()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = Group(this, 205, grid);
    CopiesE = new QSpinBox(this);
    CopiesE->setRange(1, 9999);
    CollateCB = new QCheckBox(Text(204), this);
    CollatePicture = new QLabel(this);
    grid->addWidget(new QLabel(Text(203), this), 0, 0);
    grid->addWidget(CopiesE, 0, 1);
    grid->addWidget(CollatePicture, 1, 0);
    grid->addWidget(CollateCB, 1, 1);
    return group;
}

QGroupBox* TqbxPrintDialog::CreateModeGroup()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = Group(this, 213, grid);
    PrintModeCB = new QComboBox(this);
    // Item order gives each mode its index: accept casts the index to TqbxPrintMode, and
    // ShowOptions and ModeChosen treat a mode as an index. The list must follow the enumeration's
    // order.
    for (const char* key : { "pmDefault", "pmSplit", "pmJoin", "pmScale" })
        PrintModeCB->addItem(Text(key));
    SheetCB = new QComboBox(this);
    grid->addWidget(PrintModeCB, 0, 0, 1, 2);
    grid->addWidget(new QLabel(Text(214), this), 1, 0);
    grid->addWidget(SheetCB, 1, 1);
    return group;
}

QGroupBox* TqbxPrintDialog::CreateOtherGroup()
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = Group(this, 207, grid);
    auto choices = [this](std::initializer_list<const char*> keys) {
        auto* box = new QComboBox(this);
        for (const char* key : keys)
            box->addItem(Text(key));
        return box;
    };
    // These indexes are likewise stored as they are: PrintPages is cast from the index, Reverse is
    // index 1 of OrderCB, and DuplexChoice returns the duplex index raw.
    PrintPagesCB = choices({ "ppAll", "ppOdd", "ppEven" });
    DuplexCB = choices({ "dupDefault", "dupVert", "dupHorz", "dupSimpl" });
    OrderCB = choices({ "poDirect", "poReverse" });
    // Each pair is a label text and its combo, placed on row i as label in column 0 and combo in
    // column 1.
    const std::pair<int, QComboBox*> rows[] = { { 206, PrintPagesCB }, { 216, DuplexCB }, { 211, OrderCB } };
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(Text(rows[i].first), this), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    return group;
}

// The report's print options shown, and the current printer chosen.
void TqbxPrintDialog::ShowOptions(const TqbxPrintOptions& options)
{
    // A stored count below 1 (for example 0) shows as 1, the spin box's lower bound.
    CopiesE->setValue(std::max(1, options.Copies));
    CollateCB->setChecked(options.Collate);
    PageNumbersE->setText(ToQString(options.PageNumbers));
    (options.PageNumbers.empty() ? AllRB : PageNumbersRB)->setChecked(true);
    PrintPagesCB->setCurrentIndex(options.PrintPages);
    OrderCB->setCurrentIndex(options.Reverse ? 1 : 0);
    PrintModeCB->setCurrentIndex(options.PrintMode);
    // A negative index (no printer current) falls back to item 0. PrinterChosen must run before
    // ModeChosen, since it fills the SheetCB that ModeChosen picks from.
    PrinterChosen(std::max(0, TqbxPrinters::Instance().PrinterIndex()));
    ModeChosen(options.PrintMode);
    // In the default mode ModeChosen has left "Default" selected and locked. Otherwise the stored
    // paper code is selected when this printer lists it, and ModeChosen's pick stays when it does
    // not.
    if (options.PrintMode != pmDefault) {
        int sheet = SheetCB->findData(options.PrintOnSheet);
        if (sheet >= 0)
            SheetCB->setCurrentIndex(sheet);
    }
    ShowCollatePicture();
}

void TqbxPrintDialog::ShowCollatePicture()
{
    CollatePicture->setPixmap(CollateImage(CollateCB->isChecked()));
}

void TqbxPrintDialog::PrinterChosen(int index)
{
    TqbxPrinters& printers = TqbxPrinters::Instance();
    PrinterCB->setCurrentIndex(index);
    printers.SetPrinterIndex(index);
    // The location label shows the Port of the printer just made current.
    WhereL->setText(ToQString(printers.Current().Port));
    FillSheets();
}

// The current printer's papers behind "Default", keeping the sheet chosen before when it has it.
void TqbxPrintDialog::FillSheets()
{
    // On the first fill the combo is empty, so the previous value is kCustomPaperSize, the data of
    // "Default". A sheet chosen for another printer stays chosen only if this printer lists the
    // same code; otherwise the selection falls to index 0.
    int previous = SheetCB->count() > 0 ? SheetCB->currentData().toInt() : kCustomPaperSize;
    SheetCB->clear();
    SheetCB->addItem(Text("pgDefault"), kCustomPaperSize);
    for (const auto& [name, code] : TqbxPrinters::Instance().Current().Papers) {
        // The custom code already stands for "Default", and skipping it keeps findData from
        // matching two items.
        if (code == kCustomPaperSize)
            continue;
        SheetCB->addItem(PaperText(name, code), code);
    }
    int keep = SheetCB->findData(previous);
    SheetCB->setCurrentIndex(keep >= 0 ? keep : 0);
}

void TqbxPrintDialog::ModeChosen(int mode)
{
    PrintModeCB->setCurrentIndex(mode);
    // The default mode prints on no chosen sheet, so the combo returns to "Default" and is locked.
    if (mode == pmDefault) {
        SheetCB->setCurrentIndex(0);
        SheetCB->setEnabled(false);
        return;
    }
    SheetCB->setEnabled(true);
    // Leaving the default mode with "Default" still selected moves to the paper with code 9 when
    // the printer lists it. If the printer does not, the combo stays on "Default".
    if (SheetCB->currentIndex() == 0) {
        int a4 = SheetCB->findData(9);
        if (a4 >= 0)
            SheetCB->setCurrentIndex(a4);
    }
}

int TqbxPrintDialog::DuplexChoice() const
{
    return DuplexCB->currentIndex();
}

// Print to file writes a PDF file; the file is asked for here.
bool TqbxPrintDialog::AskForFile()
{
    TqbxCustomPrinter& printer = TqbxPrinters::Instance().Current();
    // When unchecked, a file name left on the printer from an earlier print is cleared.
    if (!FileCB->isChecked()) {
        printer.PrintFileName.clear();
        return true;
    }
    QString name
        = QFileDialog::getSaveFileName(this, QStringLiteral("Print To File"), {}, QStringLiteral("PDF files (*.pdf)"));
    // An empty name means the file dialog was cancelled, and accept then rejects the whole dialog.
    if (name.isEmpty())
        return false;
    printer.PrintFileName = ChangeExtension(name.toStdString(), ".pdf");
    return true;
}

void TqbxPrintDialog::accept()
{
    // Rejecting here also restores the previous printer and leaves the report's options untouched.
    if (!AskForFile()) {
        reject();
        return;
    }
    TqbxPrintOptions& options = report_.PrintOptions;
    options.Copies = CopiesE->value();
    options.Collate = CollateCB->isChecked();
    if (AllRB->isChecked())
        options.PageNumbers.clear();
    else if (CurPageRB->isChecked())
        options.PageNumbers = std::to_string(report_.PreviewPages().CurPreviewPage);
    else
        options.PageNumbers = PageNumbersE->text().toStdString();
    options.PrintPages = static_cast<TqbxPrintPages>(PrintPagesCB->currentIndex());
    options.Reverse = OrderCB->currentIndex() == 1;
    options.PrintMode = static_cast<TqbxPrintMode>(PrintModeCB->currentIndex());
    // This is kCustomPaperSize for "Default", or else the chosen printer paper's code.
    options.PrintOnSheet = SheetCB->currentData().toInt();
    TqbxDialog::accept();
}

void TqbxPrintDialog::reject()
{
    if (TqbxPrinters::Instance().PrinterIndex() != previousPrinter_)
        TqbxPrinters::Instance().SetPrinterIndex(previousPrinter_);
    TqbxDialog::reject();
}

bool TqbxPrintDialog::Execute(TqbxReport& report, int& duplexChoice)
{
    TqbxPrintDialog dialog(report);
    // The dialog lives on the stack, and duplexChoice is left unchanged when it is cancelled.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    duplexChoice = dialog.DuplexChoice();
    return true;
}

void RegisterPrintDialog()
{
    SetPrintDialog([](TqbxReport& report, int& duplexChoice) {
        // Without a display an error box is shown and false is returned, the same result as a
        // cancelled dialog.
        if (!CanShowModalWindows()) {
            CurrentPlatform().GetUi().MessageBox("The print dialog cannot be shown without a display",
                TqbxResources::Instance().Get("mbError"), mtError);
            return false;
        }
        return TqbxPrintDialog::Execute(report, duplexChoice);
    });
}

} // namespace qbx
