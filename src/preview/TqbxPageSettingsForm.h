// TqbxPageSettingsForm: edits the paper, orientation and margins of a prepared page.
#pragma once

#include "preview/TqbxDialog.h"
#include "report/TqbxPages.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qbx {

class TqbxReport;

// Created for one edit of `page` (owned by the caller, which must outlive the dialog). Values show in
// centimetres, or in inches when the designer's "Units" setting is 1.
class TqbxPageSettingsForm : public TqbxDialog
{
public:
    TqbxPageSettingsForm(TqbxReportPage& page, TqbxReport& report, QWidget* parent = nullptr);

    QComboBox* PaperCB;
    QLineEdit* WidthE;
    QLineEdit* HeightE;
    QRadioButton* PortraitRB;
    QRadioButton* LandscapeRB;
    QLineEdit* MarginE[4]; // left, top, right, bottom
    QRadioButton* ApplyToCurRB;
    QRadioButton* ApplyToAllRB;

    bool ApplyToAll() const;
    // Writes the edited values to the page: orientation, width, height, paper, margins.
    void accept() override;

private:
    QGroupBox* CreateSizeGroup();
    QGroupBox* CreateOrientationGroup();
    QGroupBox* CreateMarginsGroup();
    void ShowPage();
    QString Unit() const;
    void FillPapers();
    void PaperOrOrientationChosen();
    void SizeEdited();
    void ShowOrientationPicture();
    QString Shown(long double mm) const;
    long double Read(const QLineEdit& edit) const;

    TqbxReportPage& page_;
    QLabel* orientationPicture_;
    bool inches_ = false;
    bool updating_ = false;
};

} // namespace qbx
