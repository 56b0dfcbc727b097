/*
 * Builds the nursing profile page and fills it from the database. The constructor lays out four
 * frames of check boxes (allergies, past, family, personal and social history), a frame of
 * read-only examination lines and the admission-record frame. It connects the allergy, past and
 * family boxes to click handlers; the personal and social history boxes get none, so no tick limit
 * is checked for them. Load_NursingProfile clears the page, ticks allergy boxes through
 * AllergyBoxesOf, then fills the examination lines, brief history and history boxes through
 * HistoryBoxOf. Each handler passes its group to enforceLimit, which takes back a tick that puts
 * the group over TickLimit.
 */
#include "chart/clinical/NursingProfilePage.h"
#include "his/db/procedures/patient_data/Allergies.h"
#include "his/db/procedures/station/NurseProfile.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace chart::clinical {

namespace {

// A read-only line owned by `parent` and named so it can be found by its object name.
QLineEdit* readOnlyLine(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// The multi-line box comes from the platform helper and is only made read-only here.
QPlainTextEdit* readOnlyText(QWidget* parent, const QString& name)
{
    auto* box = platform::ui::multiLineBox(parent, name);
    box->setReadOnly(true);
    return box;
}

// A frame of check boxes named name(0), name(1) … in `columns` columns.
template <size_t N, size_t M>
QGroupBox* boxFrame(QWidget* parent, const QString& caption, const QString& name, const std::array<const char*, M>& captions,
                    std::array<QCheckBox*, N>& boxes, int columns)
{
    // The caption array must be as long as the box array; a mismatch fails to compile instead of
    // reading past the captions.
    static_assert(N == M);
    auto* frame = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(frame);
    // Rows per column, rounded up, so boxes fill each column top to bottom before moving right.
    // Example: 18 past-history boxes in 3 columns give 6 rows, and box 7 lands at row 7 % 6 = 1,
    // column 7 / 6 = 1.
    const int rows = (int(N) + columns - 1) / columns;
    for (size_t i = 0; i < N; ++i) {
        boxes[i] = new QCheckBox(QString::fromLatin1(captions[i]), frame);
        // Names run "chkPH(0)", "chkPH(1)" and so on, one per box index.
        boxes[i]->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        grid->addWidget(boxes[i], int(i) % rows, int(i) / rows);
    }
    return frame;
}

} // namespace

NursingProfilePage::NursingProfilePage(QWidget* parent) : ClinicalPage(parent)
{
    setObjectName(QStringLiteral("NursingProfilePage"));
    auto* layout = new QGridLayout(this);

    // boxFrame takes an array of captions only, so the allergy captions are copied out of
    // kAllergyBoxes in box order; box i then stands for kAllergyBoxes[i].code.
    std::array<const char*, 12> allergyCaptions{};
    for (size_t i = 0; i < kAllergyBoxes.size(); ++i)
        allergyCaptions[i] = kAllergyBoxes[i].caption;
    auto* allergies = boxFrame(this, QStringLiteral("Allergies:"), QStringLiteral("chkAllergy"), allergyCaptions,
                               chkAllergy, 2);
    auto* past = boxFrame(this, QStringLiteral("Past History:"), QStringLiteral("chkPH"), kPastHistory, chkPH, 3);
    auto* family = boxFrame(this, QStringLiteral("Family History:"), QStringLiteral("chkFH"), kFamilyHistory, chkFH, 2);
    auto* social = boxFrame(this, QStringLiteral("Personal and Social History:"), QStringLiteral("chkPSH"),
                            kPersonalSocialHistory, chkPSH, 1);
    // Each lambda captures its box index. toggled fires on every change of state, whether the
    // user's or a setChecked call's, so loading and clearing also run the handlers.
    for (size_t i = 0; i < chkAllergy.size(); ++i)
        connect(chkAllergy[i], &QCheckBox::toggled, this, [this, i] { chkAllergy_Click(int(i)); });
    for (size_t i = 0; i < chkPH.size(); ++i)
        connect(chkPH[i], &QCheckBox::toggled, this, [this, i] { chkPH_Click(int(i)); });
    for (size_t i = 0; i < chkFH.size(); ++i)
        connect(chkFH[i], &QCheckBox::toggled, this, [this, i] { chkFH_Click(int(i)); });

    auto* exam = new QGroupBox(QStringLiteral("Physical Examinations:"), this);
    auto* examLayout = new QGridLayout(exam);
    // Each entry holds the address of a member pointer, so the loop below both creates the line
    // and stores it in that member.
    const struct {
        QLineEdit** box;
        const char* name;
        const char* label;
    } regions[] = {
        {&txtSkin, "txtSkin", "Skin:"},
        {&txtHeadNeck, "txtHeadNeck", "Head/Neck:"},
        {&txtThorax, "txtThorax", "Thorax:"},
        {&txtAbdomen, "txtAbdomen", "Abdomen:"},
        {&txtExtremeties, "txtExtremeties", "Extremeties:"},
        {&txtLympNodes, "txtLympNodes", "Lymp Nodes:"},
        {&txtGenitalia, "txtGenitalia", "Genitalia:"},
        {&txtRectal, "txtRectal", "Rectal:"},
        {&txtNeurological, "txtNeurological", "Neurological:"},
    };
    int row = 0;
    for (const auto& r : regions) {
        *r.box = readOnlyLine(exam, QString::fromLatin1(r.name));
        examLayout->addWidget(new QLabel(QString::fromLatin1(r.label), exam), row, 0);
        examLayout->addWidget(*r.box, row, 1);
        ++row;
    }
    enterMovesOn(txtLympNodes);

    // The frame without a caption: the admission's record and the brief history.
    auto* record = new QGroupBox(this);
    auto* recordLayout = new QGridLayout(record);
    txtMannerOfAdmission = readOnlyLine(record, QStringLiteral("txtMannerOfAdmission"));
    txtADMDiagnosis = readOnlyLine(record, QStringLiteral("txtADMDiagnosis"));
    txtChiefComplaints = readOnlyText(record, QStringLiteral("txtChiefComplaints"));
    txtImpression = readOnlyLine(record, QStringLiteral("txtImpression"));
    txtBriefHistory = readOnlyText(record, QStringLiteral("txtBriefHistory"));
    txtChiefComplaints->setMaximumHeight(60);
    recordLayout->addWidget(new QLabel(QStringLiteral("Manner of Admission:"), record), 0, 0);
    recordLayout->addWidget(txtMannerOfAdmission, 0, 1);
    recordLayout->addWidget(new QLabel(QStringLiteral("Admitting Diagnosis:"), record), 1, 0);
    recordLayout->addWidget(txtADMDiagnosis, 1, 1);
    recordLayout->addWidget(new QLabel(QStringLiteral("Chief Complaints:"), record), 2, 0, Qt::AlignTop);
    recordLayout->addWidget(txtChiefComplaints, 2, 1);
    recordLayout->addWidget(new QLabel(QStringLiteral("Impression:"), record), 3, 0);
    recordLayout->addWidget(txtImpression, 3, 1);
    recordLayout->addWidget(new QLabel(QStringLiteral("Brief History:"), record), 4, 0, Qt::AlignTop);
    recordLayout->addWidget(txtBriefHistory, 4, 1);

    // The & makes Alt+X the mnemonic.
    cmdEXitProfile = new QPushButton(QStringLiteral("E&xit"), this);
    cmdEXitProfile->setObjectName(QStringLiteral("cmdEXitProfile"));
    cmdEXitProfile->setAutoDefault(false);
    // The click goes straight to the base page's exitRequested signal; the page itself does
    // nothing more on exit.
    connect(cmdEXitProfile, &QPushButton::clicked, this, &ClinicalPage::exitRequested);

    // The examination frame spans rows 1 and 2 of column 2, the past-history frame spans columns 1
    // and 2, and only column 2 stretches with the page.
    layout->addWidget(allergies, 0, 0);
    layout->addWidget(past, 0, 1, 1, 2);
    layout->addWidget(family, 1, 0);
    layout->addWidget(social, 1, 1);
    layout->addWidget(exam, 1, 2, 2, 1);
    layout->addWidget(record, 2, 0, 1, 2);
    layout->addWidget(cmdEXitProfile, 3, 2, Qt::AlignRight);
    layout->setColumnStretch(2, 1);
}

// Unticking emits toggled, and enforceLimit then finds the count lower, so clearing never shows
// the limit message. The four admission-record boxes are left untouched.
void NursingProfilePage::clearPage()
{
    for (auto* box : chkAllergy)
        box->setChecked(false);
    for (auto* box : chkPH)
        box->setChecked(false);
    for (auto* box : chkFH)
        box->setChecked(false);
    for (auto* box : chkPSH)
        box->setChecked(false);
    for (QLineEdit* box : {txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes, txtGenitalia,
                           txtRectal, txtNeurological})
        box->clear();
    txtBriefHistory->clear();
}

// The page is cleared first so boxes ticked for the previous patient or by the user do not survive
// the load.
void NursingProfilePage::Load_NursingProfile()
{
    clearPage();
    const ClinicalContext& c = context();
    try {
        // The allergies of the patient master.
        if (const auto codes = his::db::patient_data::AllergyCodes(conn(), c.HospNum))
            for (int box : AllergyBoxesOf(*codes))
                chkAllergy[size_t(box)]->setChecked(true);

        // The nursing station's profile of this admission or visit.
        const auto profile = his::db::station::NurseProfileOf(conn(), c.HospNum, c.IdNum);
        // Without a profile, the page keeps only the allergy ticks; the examination lines, brief
        // history and history boxes stay as clearPage left them.
        if (!profile)
            return;
        txtBriefHistory->setPlainText(profile->BriefHistory);
        txtSkin->setText(profile->PEskin);
        txtHeadNeck->setText(profile->PEheadneck);
        txtThorax->setText(profile->PEthorax);
        txtAbdomen->setText(profile->PEabdomen);
        txtExtremeties->setText(profile->PEextremeties);
        txtLympNodes->setText(profile->PElympnodes);
        txtGenitalia->setText(profile->PEgenitalia);
        txtRectal->setText(profile->PErectal);
        txtNeurological->setText(profile->PEneurological);
        // Setting text leaves the cursor at its end; moving it to 0 shows the start of each
        // finding when it is longer than the box.
        for (QLineEdit* box : {txtSkin, txtHeadNeck, txtThorax, txtAbdomen, txtExtremeties, txtLympNodes, txtGenitalia,
                               txtRectal, txtNeurological})
            box->setCursorPosition(0);
        // Each stored value ticks at most one box: "3" ticks chkPH[2], while "0", "19" or "" tick
        // nothing. A value repeated ticks an already ticked box, which emits no signal.
        for (const QString& value : profile->PH)
            if (const auto box = HistoryBoxOf(value, int(chkPH.size())))
                chkPH[size_t(*box)]->setChecked(true);
        for (const QString& value : profile->FH)
            if (const auto box = HistoryBoxOf(value, int(chkFH.size())))
                chkFH[size_t(*box)]->setChecked(true);
        for (const QString& value : profile->PSH)
            if (const auto box = HistoryBoxOf(value, int(chkPSH.size())))
                chkPSH[size_t(*box)]->setChecked(true);
    } catch (const std::exception& e) {
        // Clearing again removes whatever was filled before the failure, allergy ticks included,
        // so the page never shows part of a profile.
        clearPage();
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Called after a box has changed, so the count below already includes the box at `index`; a group
// with no limit returns before counting.
template <size_t N>
void NursingProfilePage::enforceLimit(std::array<QCheckBox*, N>& boxes, ProfileGroup group, int index)
{
    const auto limit = TickLimit(group);
    if (!limit)
        return;
    int ticked = 0;
    for (const QCheckBox* box : boxes)
        ticked += box->isChecked() ? 1 : 0;
    // An untick can only lower the count, so it always returns here when the group was within its
    // limit before.
    if (ticked <= *limit)
        return;
    // The message is shown before the tick is taken back, so the box still shows ticked while the
    // message is open.
    platform::ui::MsgBox(TickLimitMessage(group));
    // Taking the tick back changes the group again, now within its limit.
    boxes[size_t(index)]->setChecked(false);
}

// The allergy boxes are checked against the Allergy group's limit.
void NursingProfilePage::chkAllergy_Click(int index)
{
    enforceLimit(chkAllergy, ProfileGroup::Allergy, index);
}

// The past-history boxes are checked against the PastHistory group's limit.
void NursingProfilePage::chkPH_Click(int index)
{
    enforceLimit(chkPH, ProfileGroup::PastHistory, index);
}

// The family-history boxes are checked against the FamilyHistory group's limit.
void NursingProfilePage::chkFH_Click(int index)
{
    enforceLimit(chkFH, ProfileGroup::FamilyHistory, index);
}


} // namespace chart::clinical
