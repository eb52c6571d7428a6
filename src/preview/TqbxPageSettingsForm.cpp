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
    inches_ = report.OpenSettingsStore()->ReadInteger("Form.TqbxDesignerForm", "Units", 0) == 1;
    QString unit = inches_ ? Text("uInch") : Text("uCm");
    auto* layout = new QVBoxLayout(this);
    auto* size = new QGroupBox(Text(403), this);
    auto* sizeGrid = new QGridLayout(size);
    sizeGrid->addWidget(PaperCB, 0, 0, 1, 3);
    sizeGrid->addWidget(new QLabel(Text(401), size), 1, 0);
    sizeGrid->addWidget(WidthE, 1, 1);
    sizeGrid->addWidget(new QLabel(unit, size), 1, 2);
    sizeGrid->addWidget(new QLabel(Text(402), size), 2, 0);
    sizeGrid->addWidget(HeightE, 2, 1);
    sizeGrid->addWidget(new QLabel(unit, size), 2, 2);
    layout->addWidget(size);
    auto* orientation = new QGroupBox(Text(404), this);
    auto* orientationGrid = new QGridLayout(orientation);
    orientationGrid->addWidget(PortraitRB, 0, 0);
    orientationGrid->addWidget(LandscapeRB, 1, 0);
    orientationGrid->addWidget(orientationPicture_, 0, 1, 2, 1);
    layout->addWidget(orientation);
    auto* margins = new QGroupBox(Text(409), this);
    auto* marginGrid = new QGridLayout(margins);
    const int labels[4] = { 405, 406, 407, 408 };
    for (int i = 0; i < 4; ++i) {
        MarginE[i] = new QLineEdit(margins);
        marginGrid->addWidget(new QLabel(Text(labels[i]), margins), i / 2, (i % 2) * 3);
        marginGrid->addWidget(MarginE[i], i / 2, (i % 2) * 3 + 1);
        marginGrid->addWidget(new QLabel(unit, margins), i / 2, (i % 2) * 3 + 2);
    }
    layout->addWidget(margins);
    auto* other = new QGroupBox(Text(412), this);
    auto* otherLayout = new QVBoxLayout(other);
    otherLayout->addWidget(ApplyToCurRB);
    otherLayout->addWidget(ApplyToAllRB);
    ApplyToCurRB->setChecked(true);
    layout->addWidget(other);
    AddOkCancel(*layout);

    FillPapers();
    updating_ = true;
    int index = PaperCB->findData(page.PaperSize());
    PaperCB->setCurrentIndex(index >= 0 ? index : 0);
    WidthE->setText(Shown(page.PaperWidth()));
    HeightE->setText(Shown(page.PaperHeight()));
    const long double values[4] = { page.LeftMargin, page.TopMargin, page.RightMargin, page.BottomMargin };
    for (int i = 0; i < 4; ++i)
        MarginE[i]->setText(Shown(values[i]));
    (page.Orientation() == poLandscape ? LandscapeRB : PortraitRB)->setChecked(true);
    updating_ = false;
    ShowOrientationPicture();
    connect(PaperCB, &QComboBox::activated, this, [this] { PaperOrOrientationChosen(); });
    connect(PortraitRB, &QRadioButton::toggled, this, [this] { PaperOrOrientationChosen(); });
    connect(WidthE, &QLineEdit::textEdited, this, [this] { SizeEdited(); });
    connect(HeightE, &QLineEdit::textEdited, this, [this] { SizeEdited(); });
}

// The current printer's papers, the custom entry first.
void TqbxPageSettingsForm::FillPapers()
{
    for (const auto& [name, code] : TqbxPrinters::Instance().Current().Papers)
        PaperCB->addItem(PaperText(name, code), code);
}

QString TqbxPageSettingsForm::Shown(long double mm) const
{
    long double value = inches_ ? mm / 25.4L : mm / 10;
    long double whole = std::round(value);
    if (std::fabs(value - whole) < 1e-9L)
        return QString::number(static_cast<long long>(whole));
    return QString::number(static_cast<double>(value), 'f', 2);
}

long double TqbxPageSettingsForm::Read(const QLineEdit& edit) const
{
    long double value = 0;
    TryTextToFloat(edit.text().trimmed().replace(',', '.').toStdString(), value);
    return inches_ ? value * 25.4L : value * 10;
}

void TqbxPageSettingsForm::PaperOrOrientationChosen()
{
    if (updating_)
        return;
    ShowOrientationPicture();
    // The printer measures the paper it would print on.
    TqbxCustomPrinter& printer = TqbxPrinters::Instance().Current();
    printer.SelectPaper(PaperCB->currentData().toInt(), LandscapeRB->isChecked() ? poLandscape : poPortrait,
        Read(*WidthE), Read(*HeightE));
    updating_ = true;
    WidthE->setText(Shown(printer.PaperWidth));
    HeightE->setText(Shown(printer.PaperHeight));
    updating_ = false;
}

void TqbxPageSettingsForm::SizeEdited()
{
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
    page_.UpdateDimensions();
    TqbxDialog::accept();
}

} // namespace qbx
