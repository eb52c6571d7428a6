// The page settings dialog: paper list, sizes in the user's unit, orientation and margins.
#include "preview/TqbxPageSettingsForm.h"

#include "base/FloatText.h"
#include "engine/TqbxPrinters.h"
#include "platform/Settings.h"
#include "report/PaperSizes.h"
#include "report/TqbxReport.h"

#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qbx {

// The members are built in declaration order, so the radio buttons and edits exist before the
// groups below place them.
TqbxPageSettingsForm::TqbxPageSettingsForm(TqbxReportPage& page, TqbxReport& report, QWidget* parent)
    : TqbxDialog("TqbxPageSettingsForm", parent)
    , PaperCB(new QComboBox(this))
    , WidthE(new QLineEdit(this))
    , HeightE(new QLineEdit(this))
    , PortraitRB(new QRadioButton(Text(410), this))
    , LandscapeRB(new QRadioButton(Text(411), this))
    , ApplyToCurRB(new QRadioButton(Text(413), this))
    , ApplyToAllRB(new QRadioButton(Text(414), this))
    , page_(page)
    , orientationPicture_(new QLabel(this))
{
    setWindowTitle(Text(400));
    // The unit is read before the groups are built, because Unit() labels them. Any Units value
    // other than 1 means centimetres.
    inches_ = report.OpenSettingsStore()->ReadInteger("Form.TqbxDesignerForm", "Units", 0) == 1;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateSizeGroup());
    layout->addWidget(CreateOrientationGroup());
    layout->addWidget(CreateMarginsGroup());
    auto* other = new QGroupBox(Text(412), this);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(ApplyToCurRB);
    otherLayout->addWidget(ApplyToAllRB);
    ApplyToCurRB->setChecked(true);
    layout->addWidget(other);
    AddOkCancel(*layout);
    // The papers are filled before ShowPage, which looks up the page's paper code among the
    // combo's entries.
    FillPapers();
    ShowPage();
    // The signals are connected after ShowPage, so filling the controls does not run the handlers.
    connect(PaperCB, &QComboBox::activated, this, [this] { PaperOrOrientationChosen(); });
    // Only Portrait's toggled signal is connected. Switching between the two exclusive buttons
    // toggles Portrait either way, so each switch calls the handler once.
    connect(PortraitRB, &QRadioButton::toggled, this, [this] { PaperOrOrientationChosen(); });
    // textEdited fires only on typing, not on setText. The sizes written back from the printer
    // therefore do not switch the paper to custom.
    connect(WidthE, &QLineEdit::textEdited, this, [this] { SizeEdited(); });
    connect(HeightE, &QLineEdit::textEdited, this, [this] { SizeEdited(); });
}

QString TqbxPageSettingsForm::Unit() const
{
    return inches_ ? Text("uInch") : Text("uCm");
}

QGroupBox* TqbxPageSettingsForm::CreateSizeGroup()
{
    auto* size = new QGroupBox(Text(403), this);
    auto* grid = new QGridLayout(size);
    grid->addWidget(PaperCB, 0, 0, 1, 3);
    grid->addWidget(new QLabel(Text(401), size), 1, 0);
    grid->addWidget(WidthE, 1, 1);
    grid->addWidget(new QLabel(Unit(), size), 1, 2);
    grid->addWidget(new QLabel(Text(402), size), 2, 0);
    grid->addWidget(HeightE, 2, 1);
    grid->addWidget(new QLabel(Unit(), size), 2, 2);
    return size;
}

QGroupBox* TqbxPageSettingsForm::CreateOrientationGroup()
{
    auto* orientation = new QGroupBox(Text(404), this);
    auto* grid = new QGridLayout(orientation);
    grid->addWidget(PortraitRB, 0, 0);
    grid->addWidget(LandscapeRB, 1, 0);
    grid->addWidget(orientationPicture_, 0, 1, 2, 1);
    return orientation;
}

// Left and top in the first row, right and bottom in the second.
QGroupBox* TqbxPageSettingsForm::CreateMarginsGroup()
{
    auto* margins = new QGroupBox(Text(409), this);
    auto* grid = new QGridLayout(margins);
    const int labels[4] = { 405, 406, 407, 408 };
    for (int i = 0; i < 4; ++i) {
        MarginE[i] = new QLineEdit(margins);
        // Row i / 2 and column (i % 2) * 3 put left (0) and top (1) in row 0, and right (2) and
        // bottom (3) in row 1 at columns 0 and 3.
        grid->addWidget(new QLabel(Text(labels[i]), margins), i / 2, (i % 2) * 3);
        grid->addWidget(MarginE[i], i / 2, (i % 2) * 3 + 1);
        grid->addWidget(new QLabel(Unit(), margins), i / 2, (i % 2) * 3 + 2);
    }
    return margins;
}

void TqbxPageSettingsForm::ShowPage()
{
    // The flag keeps the setChecked calls below from running PaperOrOrientationChosen.
    updating_ = true;
    int index = PaperCB->findData(page_.PaperSize());
    // A paper code that is not in the list shows the first entry.
    PaperCB->setCurrentIndex(index >= 0 ? index : 0);
    WidthE->setText(Shown(page_.PaperWidth()));
    HeightE->setText(Shown(page_.PaperHeight()));
    const long double values[4] = { page_.LeftMargin, page_.TopMargin, page_.RightMargin, page_.BottomMargin };
    for (int i = 0; i < 4; ++i)
        MarginE[i]->setText(Shown(values[i]));
    (page_.Orientation() == poLandscape ? LandscapeRB : PortraitRB)->setChecked(true);
    updating_ = false;
    ShowOrientationPicture();
}

// The current printer's papers, the custom entry first.
void TqbxPageSettingsForm::FillPapers()
{
    for (const auto& [name, code] : TqbxPrinters::Instance().Current().Papers)
        PaperCB->addItem(PaperText(name, code), code);
}

QString TqbxPageSettingsForm::Shown(long double mm) const
{
    // Millimetres become centimetres by dividing by 10, or inches by dividing by 25.4. For
    // example, 210 mm shows as "21" cm, and 297 mm shows as "11.69" inches.
    long double value = inches_ ? mm / 25.4L : mm / 10;
    long double whole = std::round(value);
    // A value within 1e-9 of a whole number shows without decimals.
    if (std::fabs(value - whole) < 1e-9L)
        return QString::number(static_cast<long long>(whole));
    return QString::number(static_cast<double>(value), 'f', 2);
}

long double TqbxPageSettingsForm::Read(const QLineEdit& edit) const
{
    long double value = 0;
    // A comma is accepted as the decimal point, and surrounding spaces are dropped.
    TryTextToFloat(edit.text().trimmed().replace(',', '.').toStdString(), value);
    // The input goes back to millimetres. For example, "2,5" in centimetres gives 25.
    return inches_ ? value * 25.4L : value * 10;
}

void TqbxPageSettingsForm::PaperOrOrientationChosen()
{
    // This ignores signals raised while the form itself is writing its controls.
    if (updating_)
        return;
    ShowOrientationPicture();
    // The printer measures the paper it would print on.
    TqbxCustomPrinter& printer = TqbxPrinters::Instance().Current();
    // The paper code and orientation are passed with the typed size. The fields then show the
    // width and height the printer reports.
    printer.SelectPaper(PaperCB->currentData().toInt(), LandscapeRB->isChecked() ? poLandscape : poPortrait,
        Read(*WidthE), Read(*HeightE));
    // The guard stays on while the measured sizes are written back into the fields.
    updating_ = true;
    WidthE->setText(Shown(printer.PaperWidth));
    HeightE->setText(Shown(printer.PaperHeight));
    updating_ = false;
}

void TqbxPageSettingsForm::SizeEdited()
{
    // When the combo has no custom entry, findData gives -1 and the combo is left with no
    // selection.
    PaperCB->setCurrentIndex(PaperCB->findData(kCustomPaperSize));
}

void TqbxPageSettingsForm::ShowOrientationPicture()
{
    bool landscape = LandscapeRB->isChecked();
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::black);
    // A 40 by 28 frame shows landscape and a 28 by 40 frame shows portrait, both inside the
    // 48-pixel square.
    painter.drawRect(landscape ? QRect(4, 12, 40, 28) : QRect(10, 4, 28, 40));
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("A"));
    painter.end();
    orientationPicture_->setPixmap(picture);
}

bool TqbxPageSettingsForm::ApplyToAll() const
{
    return ApplyToAllRB->isChecked();
}

void TqbxPageSettingsForm::accept()
{
    page_.SetOrientation(LandscapeRB->isChecked() ? poLandscape : poPortrait);
    page_.SetPaperWidth(Read(*WidthE));
    page_.SetPaperHeight(Read(*HeightE));
    page_.SetPaperSize(PaperCB->currentData().toInt());
    page_.LeftMargin = Read(*MarginE[0]);
    page_.TopMargin = Read(*MarginE[1]);
    page_.RightMargin = Read(*MarginE[2]);
    page_.BottomMargin = Read(*MarginE[3]);
    // UpdateDimensions runs after every value has been written, so it works from the final
    // orientation, size, paper and margins.
    page_.UpdateDimensions();
    TqbxDialog::accept();
}

} // namespace qbx
