/*
 * Builds the chart window's result strip and drives it: eight tabs, one per department, each with
 * a list laid out from ResultGrid and details filled from the clicked row. A page other than x-ray
 * is read from the database the first time it is selected after SetLoadFlags raises its flag, and
 * each Refresh button rereads its own list. The connection, patient header and window exit come
 * from the ResultsPageContext given at construction. The load flags, section code, print captions,
 * company values and helper components live in shared::Values(). Printing and viewing take their
 * keys from the value labels or the list's current row, so a row must have been clicked or
 * selected first.
 */
#include "chart/clinical/results/ResultsPage.h"

#include "chart/clinical/results/ResultGrid.h"
#include "his/components/CurrentUser.h"
#include "his/components/LabResultViewer.h"
#include "his/components/NurseResults.h"
#include "his/components/PatientSearch.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/station/OtherResults.h"
#include "platform/report/ReportError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace chart::clinical::results {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;

// The five value labels and the interpretation box a row view fills.
struct ResultsPage::RowView {
    // The list whose current row is read; its columns must follow the radiology layout, 1 to 8.
    FlexGrid* grid;
    QLabel* transNo;
    QLabel* transDate;
    QLabel* resultDate;
    QLabel* examName;
    QLabel* doctor;
    QPlainTextEdit* interpretation;
};

namespace {

const QString kListHeading = QStringLiteral("List of Examinations");

QString employeeCode()
{
    const shared::ProgramValues& v = shared::Values();
    // Prefers the logged-in user component's code and falls back to the stored employee code when
    // no component exists.
    return v.objCurrentUser ? v.objCurrentUser->employeecode() : v.strCurrentEmployeeCode;
}

QLabel* namedLabel(const QString& name, int index, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Named like a control-array element: name lblHead and index 3 give "lblHead(3)".
    label->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    return label;
}

QLabel* valueLabel(const QString& name, int index, QWidget* parent)
{
    QLabel* label = namedLabel(name, index, QString(), parent);
    // A sunken, selectable panel at least 230 pixels wide that shows a value copied from a list
    // row.
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(230);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QPlainTextEdit* textBox(const QString& name, QWidget* parent)
{
    auto* box = platform::ui::multiLineBox(parent, name);
    // Result texts are only shown, never edited here.
    box->setReadOnly(true);
    return box;
}

FlexGrid* resultGrid(const QString& name, QWidget* parent)
{
    auto* grid = new FlexGrid(parent);
    grid->setObjectName(name);
    grid->setSelectionByRow(true);
    return grid;
}

// A button of a control array; an empty caption makes it the picture-only Exit.
QPushButton* arrayButton(const QString& name, int index, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    if (caption.isEmpty()) {
        button->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCloseButton));
        button->setToolTip(QStringLiteral("Exit"));
    }
    // The picture-only Exit button is narrower than the captioned ones.
    button->setMinimumWidth(caption.isEmpty() ? 40 : 90);
    return button;
}

QGroupBox* frame(const QString& name, const QString& title, QWidget* inside, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(inside);
    return box;
}

} // namespace

ResultsPage::ResultsPage(ResultsPageContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("ResultsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabSSTab2 = new QTabWidget(this);
    tabSSTab2->setObjectName(QStringLiteral("tabSSTab2"));
    // Tabs are added in ResultPage order, so a tab's index equals its ResultPage value.
    // tabSSTab2_Click, the setTabVisible loop and the radiology shapes table all rely on this.
    tabSSTab2->addTab(buildRadiologyPage(XrayPage), QStringLiteral("&X-ray"));
    tabSSTab2->addTab(buildRadiologyPage(UltraPage), QStringLiteral("&Ultrasound"));
    tabSSTab2->addTab(buildRadiologyPage(CTPage), QStringLiteral("CT-Scan"));
    tabSSTab2->addTab(buildLabPage(), QStringLiteral("&Laboratory"));
    tabSSTab2->addTab(buildHeartPage(), QStringLiteral("Heart Station"));
    tabSSTab2->addTab(buildPTPage(), QStringLiteral("Rehab. Medicine"));
    tabSSTab2->addTab(buildStudyPage(true), QStringLiteral("Nuclear"));
    tabSSTab2->addTab(buildStudyPage(false), QStringLiteral("Pulmonary"));
    layout->addWidget(tabSSTab2);
    // The window shows pages 0 to 3 only; the others work behind their hidden tabs.
    for (int page = HeartPage; page <= PulmoPage; ++page)
        tabSSTab2->setTabVisible(page, false);

    // The lists start laid out and empty until they are read.
    SetUpResultGrid(*mshflexXray, XrayGrid());
    // This runs after every build function has assigned its list pointer; calling it earlier would
    // use a list pointer not yet set.
    SetUpResultGrid(*mshflexUltra, UltraCtGrid());
    SetUpResultGrid(*mshflexCT, UltraCtGrid());
    SetUpResultGrid(*mshflexLab, LabGrid());
    SetUpResultGrid(*mshflexHeart, HeartGrid());
    SetUpResultGrid(*mshflexPT, PTGrid());
    SetUpResultGrid(*mshflexNuclear, NuclearPulmoGrid());
    SetUpResultGrid(*mshflexPulmo, NuclearPulmoGrid());

    // The new index is ignored because tabSSTab2_Click reads the current index itself.
    connect(tabSSTab2, &QTabWidget::currentChanged, this, [this] { tabSSTab2_Click(-1); });
    connect(mshflexXray, &FlexGrid::Click, this, &ResultsPage::mshflexXray_Click);
    connect(mshflexUltra, &FlexGrid::Click, this, &ResultsPage::mshflexUltra_Click);
    connect(mshflexCT, &FlexGrid::Click, this, &ResultsPage::mshflexCT_Click);
    connect(mshflexNuclear, &FlexGrid::Click, this, &ResultsPage::mshflexNuclear_Click);
    connect(mshflexPulmo, &FlexGrid::Click, this, &ResultsPage::mshflexPulmo_Click);
    connect(mshflexPT, &FlexGrid::Click, this, &ResultsPage::mshflexPT_Click);
    // The heart list reacts to a double click, not a single one.
    connect(mshflexHeart, &FlexGrid::DblClick, this, &ResultsPage::mshflexHeart_DblClick);
    connect(cmdLabView, &QPushButton::clicked, this, &ResultsPage::cmdLabView_Click);
    // Each button calls the handler with its position in the array, not its place in the row
    // layout; for example, cmdResultX[2] calls cmdResultX_Click(2), the print.
    const auto bind = [this](const auto& buttons, void (ResultsPage::*handler)(int)) {
        for (int i = 0; i < int(buttons.size()); ++i)
            connect(buttons[size_t(i)], &QPushButton::clicked, this, [this, handler, i] { (this->*handler)(i); });
    };
    bind(cmdResultX, &ResultsPage::cmdResultX_Click);
    bind(cmdResultU, &ResultsPage::cmdResultU_Click);
    bind(cmdCTexit, &ResultsPage::cmdCTexit_Click);
    bind(cmdExitResultL, &ResultsPage::cmdExitResultL_Click);
    bind(cmdExitResultE, &ResultsPage::cmdExitResultE_Click);
    bind(cmdNuclear, &ResultsPage::cmdNuclear_Click);
    bind(cmdPulmo, &ResultsPage::cmdPulmo_Click);
}

// page must be XrayPage, UltraPage or CTPage, since it indexes the three-entry shapes table and
// the final switch stores any other value as CT.
QWidget* ResultsPage::buildRadiologyPage(int page)
{
    // Per page: the list's heading, the interpretation heading, the first
    // heading label and the first value label (each counts on or down).
    struct Shape {
        const char *grid, *frame, *box, *buttons, *reader;
        int listHead, interpHead, firstHeading, headingStep, firstValue, valueStep;
    };
    // Label indices per page: x-ray has headings 0 to 5 and values 6 to 11. Ultrasound has
    // headings 23 down to 18 and values 17 down to 12, and CT has headings 35 down to 30 and
    // values 29 down to 24. The row views, Get_XrayResults and printRadiology address the value
    // labels by these numbers.
    static const Shape shapes[] = {
        {"mshflexXray", "fraXray", "txtXrayInterp", "cmdResultX", "Radiologist", 1, 0, 0, 1, 6, 1},
        {"mshflexUltra", "fraUltra", "txtUltraInterp", "cmdResultU", "Sonologist", 3, 2, 23, -1, 17, -1},
        {"mshflexCT", "fraCT", "txtCTInterp", "cmdCTexit", "Radiologist", 5, 4, 35, -1, 29, -1},
    };
    const Shape& s = shapes[page];
    auto* w = new QWidget;
    auto* layout = new QGridLayout(w);
    lblHead[size_t(s.listHead)] = namedLabel(QStringLiteral("lblHead"), s.listHead, kListHeading, w);
    FlexGrid* grid = resultGrid(QString::fromLatin1(s.grid), w);
    layout->addWidget(lblHead[size_t(s.listHead)], 0, 0, 1, 2);
    layout->addWidget(grid, 1, 0, 1, 2);

    auto* details = new QGridLayout;
    const QString headings[] = {QStringLiteral("Trans. No."), QStringLiteral("Trans.Date"), QStringLiteral("Result Date"),
                                QStringLiteral("Exam. Name"), QStringLiteral("No. of Films"), QString::fromLatin1(s.reader)};
    for (int i = 0; i < 6; ++i) {
        // Worked example for the ultrasound reader row, i = 5: heading 23 - 5 = 18 and value 17 -
        // 5 = 12, the label mshflexUltra_Click fills with the doctor.
        const int h = s.firstHeading + i * s.headingStep;
        const int v = s.firstValue + i * s.valueStep;
        lblXrayInfo[size_t(h)] = namedLabel(QStringLiteral("lblXrayInfo"), h, headings[i], w);
        lblXrayInfo[size_t(v)] = valueLabel(QStringLiteral("lblXrayInfo"), v, w);
        details->addWidget(lblXrayInfo[size_t(h)], i, 0);
        details->addWidget(lblXrayInfo[size_t(v)], i, 1);
    }
    // The stretch below the six rows keeps the detail rows packed at the top.
    details->setRowStretch(6, 1);
    layout->addLayout(details, 2, 0);

    QPlainTextEdit* box = textBox(QString::fromLatin1(s.box), w);
    lblHead[size_t(s.interpHead)] = namedLabel(QStringLiteral("lblHead"), s.interpHead, QStringLiteral("Interpretation"), w);
    QGroupBox* fra = frame(QString::fromLatin1(s.frame), QString(), box, w);
    auto* interp = new QVBoxLayout;
    interp->addWidget(lblHead[size_t(s.interpHead)]);
    interp->addWidget(fra);
    layout->addLayout(interp, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 2);

    // Index 0 is Refresh, 1 Exit and 2 Print, the meanings radiologyButton gives them; the row
    // shows them as Refresh, Print, Exit.
    std::array<QPushButton*, 3> buttons{
        arrayButton(QString::fromLatin1(s.buttons), 0, QStringLiteral("Refresh"), w),
        arrayButton(QString::fromLatin1(s.buttons), 1, QString(), w),
        arrayButton(QString::fromLatin1(s.buttons), 2, QStringLiteral("Print"), w)};
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons[0]);
    row->addWidget(buttons[2]);
    row->addWidget(buttons[1]);
    layout->addLayout(row, 3, 0, 1, 2);

    // Hands the built widgets to the page's members; the default branch takes the CT page.
    switch (page) {
    case XrayPage:
        mshflexXray = grid, fraXray = fra, txtXrayInterp = box, cmdResultX = buttons;
        break;
    case UltraPage:
        mshflexUltra = grid, fraUltra = fra, txtUltraInterp = box, cmdResultU = buttons;
        break;
    default:
        mshflexCT = grid, fraCT = fra, txtCTInterp = box, cmdCTexit = buttons;
        break;
    }
    return w;
}

QWidget* ResultsPage::buildLabPage()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    // lblHead 9 heads the lab list; 0 to 5 belong to the radiology pages, 6 to heart, 7 to nuclear
    // and 8 to pulmonary.
    lblHead[9] = namedLabel(QStringLiteral("lblHead"), 9, kListHeading, w);
    mshflexLab = resultGrid(QStringLiteral("mshflexLab"), w);
    layout->addWidget(lblHead[9]);
    layout->addWidget(mshflexLab, 1);
    cmdLabView = new QPushButton(QStringLiteral("View"), w);
    cmdLabView->setObjectName(QStringLiteral("cmdLabView"));
    // Index 0 is Exit and 1 Refresh, as cmdExitResultL_Click expects. The separate View button is
    // enabled by Get_LabResults only when the list has rows.
    cmdExitResultL = {arrayButton(QStringLiteral("cmdExitResultL"), 0, QString(), w),
                      arrayButton(QStringLiteral("cmdExitResultL"), 1, QStringLiteral("Refresh"), w)};
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdLabView);
    row->addWidget(cmdExitResultL[1]);
    row->addWidget(cmdExitResultL[0]);
    layout->addLayout(row);
    return w;
}

QWidget* ResultsPage::buildHeartPage()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    lblHead[6] = namedLabel(QStringLiteral("lblHead"), 6, kListHeading, w);
    mshflexHeart = resultGrid(QStringLiteral("mshflexHeart"), w);
    layout->addWidget(lblHead[6]);
    layout->addWidget(mshflexHeart, 1);
    fraHeart = new QGroupBox(w);
    fraHeart->setObjectName(QStringLiteral("fraHeart"));
    auto* details = new QGridLayout(fraHeart);
    const char* captions[] = {"Request No.", "Exam. Date", "Result Date", "Exam. Name", "Attending Doctor", "Cardiologist"};
    for (int i = 0; i < 6; ++i) {
        lblHEart[size_t(i)] = namedLabel(QStringLiteral("lblHEart"), i, QString::fromLatin1(captions[i]), fraHeart);
        lblHEart[size_t(i + 6)] = valueLabel(QStringLiteral("lblHEart"), i + 6, fraHeart);
        // Captions sit in pairs per grid row: caption i goes at row i / 2, column (i % 2) * 2, and
        // its value label i + 6 just right of it. For example, i = 3 lands at row 1, columns 2 and
        // 3.
        details->addWidget(lblHEart[size_t(i)], i / 2, (i % 2) * 2);
        details->addWidget(lblHEart[size_t(i + 6)], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(fraHeart);
    // Index 0 is Exit, 1 Refresh and 2 View, matching cmdExitResultE_Click.
    cmdExitResultE = {arrayButton(QStringLiteral("cmdExitResultE"), 0, QString(), w),
                      arrayButton(QStringLiteral("cmdExitResultE"), 1, QStringLiteral("Refresh"), w),
                      arrayButton(QStringLiteral("cmdExitResultE"), 2, QStringLiteral("View"), w)};
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdExitResultE[1]);
    row->addWidget(cmdExitResultE[2]);
    row->addWidget(cmdExitResultE[0]);
    layout->addLayout(row);
    return w;
}

QWidget* ResultsPage::buildPTPage()
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    lblPT = new QLabel(kListHeading, w);
    lblPT->setObjectName(QStringLiteral("lblPT"));
    mshflexPT = resultGrid(QStringLiteral("mshflexPT"), w);
    layout->addWidget(lblPT);
    layout->addWidget(mshflexPT, 1);
    auto* boxes = new QHBoxLayout;
    const char* titles[] = {"Result", "Initial Evaluation", "Endorsement"};
    for (int i = 0; i < 3; ++i) {
        // Boxes 0 to 2 receive list columns 5 to 7 in mshflexPT_Click.
        txtPT[size_t(i)] = textBox(QStringLiteral("txtPT(%1)").arg(i), w);
        fraPT[size_t(i)] = frame(QStringLiteral("fraPT(%1)").arg(i), QString::fromLatin1(titles[i]), txtPT[size_t(i)], w);
        boxes->addWidget(fraPT[size_t(i)]);
    }
    layout->addLayout(boxes, 1);
    return w;
}

QWidget* ResultsPage::buildStudyPage(bool nuclear)
{
    auto* w = new QWidget;
    auto* layout = new QGridLayout(w);
    const int head = nuclear ? 7 : 8;
    lblHead[size_t(head)] = namedLabel(QStringLiteral("lblHead"), head, kListHeading, w);
    FlexGrid* grid = resultGrid(nuclear ? QStringLiteral("mshflexNuclear") : QStringLiteral("mshflexPulmo"), w);
    layout->addWidget(lblHead[size_t(head)], 0, 0, 1, 2);
    layout->addWidget(grid, 1, 0, 1, 2);

    // Captions 0 to 4; value label 5 to 9 stands beside the caption of what
    // the row view puts in it (Trans. No., Trans. Date, Result Date, Exam.
    // Name, doctor).
    const QString name = nuclear ? QStringLiteral("lblNuclearInfo") : QStringLiteral("lblPulmoInfo");
    const char* nuclearCaptions[] = {"Trans. No.", "Exam. Name", "Trans. Date", "Attending Dr.", "Result Date"};
    const char* pulmoCaptions[] = {"Trans. No.", "Trans. Date", "Result Date", "Exam. Name", "Doctor"};
    // For the nuclear page, value 6, which showRow fills with the trans. date, goes to row 2
    // beside "Trans. Date". Value 9, the doctor, goes to row 3 beside "Attending Dr.".
    const int nuclearBeside[] = {0, 2, 4, 1, 3};  // value 5 + i beside caption beside[i]
    const int pulmoBeside[] = {0, 1, 2, 3, 4};
    // Each page fills its own ten-label array through this reference.
    std::array<QLabel*, 10>& labels = nuclear ? lblNuclearInfo : lblPulmoInfo;
    auto* details = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        labels[size_t(i)] = namedLabel(name, i, QString::fromLatin1(nuclear ? nuclearCaptions[i] : pulmoCaptions[i]), w);
        details->addWidget(labels[size_t(i)], i, 0);
    }
    for (int i = 0; i < 5; ++i) {
        labels[size_t(i + 5)] = valueLabel(name, i + 5, w);
        details->addWidget(labels[size_t(i + 5)], nuclear ? nuclearBeside[i] : pulmoBeside[i], 1);
    }
    details->setRowStretch(5, 1);
    layout->addLayout(details, 2, 0);

    QPlainTextEdit* box = textBox(nuclear ? QStringLiteral("txtNucInterp") : QStringLiteral("txtPulmoInterpretation"), w);
    QGroupBox* fra = frame(nuclear ? QStringLiteral("fraInterpretation") : QStringLiteral("fraPulmo"), QString(), box, w);
    auto* interp = new QVBoxLayout;
    // This heading label is not kept in a member.
    interp->addWidget(new QLabel(QStringLiteral("Interpretation"), w));
    interp->addWidget(fra);
    layout->addLayout(interp, 2, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 3);
    layout->setRowStretch(2, 2);

    const QString buttonName = nuclear ? QStringLiteral("cmdNuclear") : QStringLiteral("cmdPulmo");
    // Index 0 is Refresh and 1 Exit, as cmdNuclear_Click and cmdPulmo_Click expect.
    std::array<QPushButton*, 2> buttons{arrayButton(buttonName, 0, QStringLiteral("Refresh"), w),
                                        arrayButton(buttonName, 1, QString(), w)};
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(buttons[0]);
    row->addWidget(buttons[1]);
    layout->addLayout(row, 3, 0, 1, 2);
    if (nuclear)
        mshflexNuclear = grid, fraInterpretation = fra, txtNucInterp = box, cmdNuclear = buttons;
    else
        mshflexPulmo = grid, fraPulmo = fra, txtPulmoInterpretation = box, cmdPulmo = buttons;
    return w;
}

void ResultsPage::SetLoadFlags()
{
    // Marks every page except x-ray for rereading at its next selection. Five of the flags are
    // program-wide; the CT and PT flags belong to this page.
    shared::ProgramValues& v = shared::Values();
    v.blnLoadUltraResults = true;
    v.blnLoadLabResults = true;
    v.blnLoadHeartResults = true;
    v.blnLoadNuclearResults = true;
    v.blnLoadPulmoResults = true;
    blnLoadCTResults = true;
    blnLoadPTResults = true;
}

// ---- reading a page at its selection

void ResultsPage::tabSSTab2_Click(int)
{
    shared::ProgramValues& v = shared::Values();
    struct Step {
        ResultPage page;
        bool* flag;
        void (ResultsPage::*loader)();
    };
    // Each entry ties a page to its load flag and loader. The x-ray page has no entry, so
    // selecting it never reads.
    const Step steps[] = {
        {UltraPage, &v.blnLoadUltraResults, &ResultsPage::Get_UltraResults},
        {CTPage, &blnLoadCTResults, &ResultsPage::Get_CTResults},
        {LabPage, &v.blnLoadLabResults, &ResultsPage::Get_LabResults},
        {HeartPage, &v.blnLoadHeartResults, &ResultsPage::Get_HeartResults},
        {PTPage, &blnLoadPTResults, &ResultsPage::Get_PTResults},
        {NuclearPage, &v.blnLoadNuclearResults, &ResultsPage::Get_NuclearResults},
        {PulmoPage, &v.blnLoadPulmoResults, &ResultsPage::Get_PulmoResults},
    };
    const int page = tabSSTab2->currentIndex();
    for (const Step& step : steps) {
        // Only the current page's step runs, and only while its flag is set. The loaders catch
        // database errors themselves, so the flag is cleared after a failed read as well.
        // Returning to the tab then shows what is already there until SetLoadFlags raises the flag
        // again or Refresh rereads directly.
        if (page != step.page || !*step.flag)
            continue;
        // The section code is set before the loader runs, and only for ultrasound and CT.
        if (const QString code = SectionCodeOnRead(step.page); !code.isEmpty())
            v.strSectionCode = code;
        (this->*step.loader)();
        *step.flag = false;
    }
}

// ---- loaders

void ResultsPage::tellFailure(const QString& what)
{
    MsgBox(what, MsgBoxStyle::Critical, QStringLiteral("View Results"));
}

void ResultsPage::readRadiology(ResultPage page)
{
    // Kind codes by page index: x-ray "1", ultrasound "2", CT "3"; the lab list reads with "4".
    static const char* const kinds[] = {"1", "2", "3"};
    FlexGrid* grid = page == XrayPage ? mshflexXray : page == UltraPage ? mshflexUltra : mshflexCT;
    const ResultGridLayout& layout = page == XrayPage ? XrayGrid() : UltraCtGrid();
    // The list is laid out empty first, so it stays empty when there is no results component, no
    // connection, or the read fails.
    SetUpResultGrid(*grid, layout);
    if (page == UltraPage)
        txtUltraInterp->clear();
    if (page == CTPage)
        txtCTInterp->clear();
    his::components::NurseResults* results = shared::Values().objNurseResults;
    if (!results || !m_context.connection)
        return;
    try {
        FillResultGrid(*grid, layout,
                       results->GetResults(*m_context.connection, header().idNum, QString::fromLatin1(kinds[page])));
    } catch (const his::db::DbError& e) {
        tellFailure(e.message());
    }
}

void ResultsPage::Get_XrayResults()
{
    // Clears the value labels of all three radiology pages, 6 to 17 and 24 to 29, not only the
    // x-ray ones.
    for (int i = 6; i <= 17; ++i)
        lblXrayInfo[size_t(i)]->clear();
    for (int i = 24; i <= 29; ++i)
        lblXrayInfo[size_t(i)]->clear();
    txtXrayInterp->clear();
    readRadiology(XrayPage);
}

void ResultsPage::Get_UltraResults() { readRadiology(UltraPage); }

void ResultsPage::Get_CTResults() { readRadiology(CTPage); }

void ResultsPage::Get_LabResults()
{
    SetUpResultGrid(*mshflexLab, LabGrid());
    his::components::NurseResults* results = shared::Values().objNurseResults;
    platform::RowSet rows;
    try {
        if (results && m_context.connection)
            rows = results->GetResults(*m_context.connection, header().idNum, QStringLiteral("4"));
    } catch (const his::db::DbError& e) {
        tellFailure(e.message());
    }
    // View is enabled only when rows came back. A failed read leaves rows empty, so View is
    // disabled and the list keeps its one empty row.
    cmdLabView->setEnabled(!rows.isEmpty());
    FillResultGrid(*mshflexLab, LabGrid(), rows);
}

namespace {

// Lays the list out, reads it through `procedure` and fills it; a list
// without results is disabled, so a click on it shows nothing.
void readStationList(FlexGrid& grid, const ResultGridLayout& layout, his::db::Connection* conn, const QString& idNum,
                     platform::RowSet (*procedure)(his::db::Connection&, const QString&),
                     const std::function<void(const QString&)>& tell)
{
    SetUpResultGrid(grid, layout);
    platform::RowSet rows;
    try {
        // Without a connection nothing is read, and the list ends disabled like a list with no
        // results.
        if (conn)
            rows = procedure(*conn, idNum);
    } catch (const his::db::DbError& e) {
        tell(e.message());
    }
    grid.setEnabled(!rows.isEmpty());
    FillResultGrid(grid, layout, rows);
}

} // namespace

void ResultsPage::Get_HeartResults()
{
    // Heart detail values 6 to 11 are cleared before the reread.
    for (int i = 6; i <= 11; ++i)
        lblHEart[size_t(i)]->clear();
    readStationList(*mshflexHeart, HeartGrid(), m_context.connection, header().idNum,
                    &his::db::station::Nurse_GetHrt, [this](const QString& s) { tellFailure(s); });
}

void ResultsPage::Get_PTResults()
{
    for (QPlainTextEdit* box : txtPT)
        box->clear();
    readStationList(*mshflexPT, PTGrid(), m_context.connection, header().idNum,
                    &his::db::station::Nurse_GetPT, [this](const QString& s) { tellFailure(s); });
}

void ResultsPage::Get_NuclearResults()
{
    for (int i = 5; i <= 9; ++i)
        lblNuclearInfo[size_t(i)]->clear();
    txtNucInterp->clear();
    readStationList(*mshflexNuclear, NuclearPulmoGrid(), m_context.connection, header().idNum,
                    &his::db::station::Nurse_GetNuclear, [this](const QString& s) { tellFailure(s); });
}

void ResultsPage::Get_PulmoResults()
{
    for (int i = 5; i <= 9; ++i)
        lblPulmoInfo[size_t(i)]->clear();
    txtPulmoInterpretation->clear();
    readStationList(*mshflexPulmo, NuclearPulmoGrid(), m_context.connection, header().idNum,
                    &his::db::station::Nurse_GetPulmo, [this](const QString& s) { tellFailure(s); });
}

// ---- buttons

ResultsHeader ResultsPage::header() const { return m_context.header ? m_context.header() : ResultsHeader{}; }

void ResultsPage::exitWindow()
{
    // Does nothing when the context gave no exit callback.
    if (m_context.exitWindow)
        m_context.exitWindow();
}

void ResultsPage::radiologyButton(ResultPage page, int index)
{
    // Index 0 refreshes, 2 prints and any other index exits. The x-ray refresh goes through
    // Get_XrayResults, which also clears the labels and the interpretation; ultrasound and CT
    // clear their boxes inside readRadiology.
    if (index == 0)
        page == XrayPage ? Get_XrayResults() : readRadiology(page);
    else if (index == 2)
        printRadiology(page);
    else
        exitWindow();
}

void ResultsPage::cmdResultX_Click(int index) { radiologyButton(XrayPage, index); }

void ResultsPage::cmdResultU_Click(int index) { radiologyButton(UltraPage, index); }

void ResultsPage::cmdCTexit_Click(int index) { radiologyButton(CTPage, index); }

void ResultsPage::cmdExitResultL_Click(int index)
{
    // Index 0 exits; any other index refreshes.
    if (index == 0)
        exitWindow();
    else
        Get_LabResults();
}

void ResultsPage::cmdExitResultE_Click(int index)
{
    // Index 0 exits, 1 refreshes, and anything else opens the report of the current row.
    if (index == 0)
        exitWindow();
    else if (index == 1)
        Get_HeartResults();
    else
        viewHeartReport();
}

void ResultsPage::cmdNuclear_Click(int index)
{
    // Index 0 refreshes; any other index exits.
    if (index == 0)
        Get_NuclearResults();
    else
        exitWindow();
}

void ResultsPage::cmdPulmo_Click(int index)
{
    if (index == 0)
        Get_PulmoResults();
    else
        exitWindow();
}

// ---- row views

void ResultsPage::showRow(const RowView& view)
{
    // Everything is cleared first, so an early return leaves the view blank.
    for (QLabel* label : {view.transNo, view.transDate, view.resultDate, view.examName, view.doctor})
        label->clear();
    view.interpretation->clear();
    const FlexGrid& g = *view.grid;
    // A list with only its header row returns here. A freshly laid out list has two rows, so
    // clicking its empty row fills the view with empty text.
    if (g.Rows() <= 1)
        return;
    const int r = g.Row();
    // Columns follow the radiology layout: 1 trans. no, 2 exam name, 3 trans. date, 4 result date,
    // 5 to 7 the doctor's last, first and middle names, and 8 the interpretation.
    view.transNo->setText(g.TextMatrix(r, 1));
    view.transDate->setText(g.TextMatrix(r, 3));
    view.resultDate->setText(g.TextMatrix(r, 4));
    view.examName->setText(g.TextMatrix(r, 2));
    view.doctor->setText(ResultDoctorName(g.TextMatrix(r, 5), g.TextMatrix(r, 6), g.TextMatrix(r, 7)));
    view.interpretation->setPlainText(g.TextMatrix(r, 8));
}

void ResultsPage::mshflexXray_Click()
{
    // Value labels 6 to 9 and 11 of the x-ray page; label 10, No. of Films, is not filled here.
    showRow({mshflexXray, lblXrayInfo[6], lblXrayInfo[7], lblXrayInfo[8], lblXrayInfo[9], lblXrayInfo[11], txtXrayInterp});
}

void ResultsPage::mshflexUltra_Click()
{
    // The ultrasound labels run downward: 17 holds the trans. no, 14 the exam name and 12 the
    // sonologist; 13 is not filled.
    showRow({mshflexUltra, lblXrayInfo[17], lblXrayInfo[16], lblXrayInfo[15], lblXrayInfo[14], lblXrayInfo[12],
             txtUltraInterp});
}

void ResultsPage::mshflexCT_Click()
{
    showRow({mshflexCT, lblXrayInfo[29], lblXrayInfo[28], lblXrayInfo[27], lblXrayInfo[26], lblXrayInfo[24], txtCTInterp});
}

void ResultsPage::mshflexNuclear_Click()
{
    // A disabled list had no results, so a click on it does nothing.
    if (!mshflexNuclear->isEnabled())
        return;
    showRow({mshflexNuclear, lblNuclearInfo[5], lblNuclearInfo[6], lblNuclearInfo[7], lblNuclearInfo[8],
             lblNuclearInfo[9], txtNucInterp});
}

void ResultsPage::mshflexPulmo_Click()
{
    if (!mshflexPulmo->isEnabled())
        return;
    showRow({mshflexPulmo, lblPulmoInfo[5], lblPulmoInfo[6], lblPulmoInfo[7], lblPulmoInfo[8], lblPulmoInfo[9],
             txtPulmoInterpretation});
}

void ResultsPage::mshflexPT_Click()
{
    if (!mshflexPT->isEnabled())
        return;
    for (QPlainTextEdit* box : txtPT)
        box->clear();
    // Columns 5 to 7 hold the result, initial evaluation and endorsement, in the order of the
    // three boxes.
    const int r = mshflexPT->Row();
    for (int i = 0; i < 3; ++i)
        txtPT[size_t(i)]->setPlainText(mshflexPT->TextMatrix(r, 5 + i));
}

// The double-click would write an ECG ("E") or pulmonary ("R") report row
// from a kind code in column 8, which this list never fills: with it the
// action finds no kind and writes nothing.
void ResultsPage::mshflexHeart_DblClick()
{
    const QString kind = mshflexHeart->TextMatrix(mshflexHeart->Row(), 8).trimmed();
    if (kind != QLatin1String("E") && kind != QLatin1String("R"))
        return;
}

// ---- printing and viewing

void ResultsPage::printRadiology(ResultPage page)
{
    shared::ProgramValues& v = shared::Values();
    const RadiologyCaptions captions = RadiologyPrintCaptions(page);
    // The captions are also stored program-wide before printing.
    v.strSectionCaption = captions.sectionCaption;
    v.strResultTitle = captions.resultTitle;
    v.strRadiologistCaption = captions.radiologistCaption;
    // The trans. no and result date come from the value labels the last row click filled, for
    // example labels 17 and 15 on the ultrasound page. After a refresh and before any click they
    // are empty.
    const int transNo = page == XrayPage ? 6 : page == UltraPage ? 17 : 29;
    const int resultDate = page == XrayPage ? 8 : page == UltraPage ? 15 : 27;
    const RadiologyPrintFacts facts{v.strCompanyName,
                                    v.strCompanyAddress,
                                    employeeCode(),
                                    lblXrayInfo[size_t(transNo)]->text(),
                                    lblXrayInfo[size_t(resultDate)]->text(),
                                    header().idNum};
    try {
        shared::LoadReport(shared::ReportPath(QStringLiteral("radioresult.rpt")), RadiologyPrintValues(captions, facts));
        shared::ShowReportViewer(false, QStringLiteral("Radiology Test"), true);
    } catch (const platform::report::ReportError& e) {
        // A report error is shown under "Radiology Test".
        MsgBox(e.message(), MsgBoxStyle::Critical, QStringLiteral("Radiology Test"));
    }
}

void ResultsPage::cmdLabView_Click()
{
    his::components::LabResultViewer* viewer = shared::Values().objLabResultViewer;
    // Does nothing without the viewer component or while View is disabled, that is, when the last
    // lab read returned no rows.
    if (!viewer || !cmdLabView->isEnabled())
        return;
    const ResultsHeader h = header();
    viewer->CSNumber = QString();
    // The request number comes from column 1 of the current row, the REQUESTNUM field.
    viewer->REQUESTNUM = mshflexLab->TextMatrix(mshflexLab->Row(), 1).trimmed();
    viewer->AutoPrint = true;
    viewer->SQLConnection = m_context.connection;
    // Header values are trimmed here, except the name, age and sex.
    viewer->HospitalNumber = h.hospNum.trimmed();
    viewer->IDNumber = h.idNum.trimmed();
    viewer->RoomNumber = h.room.trimmed();
    viewer->PatientName = h.patient;
    viewer->Age = h.age;
    viewer->Sex = h.sex;
    viewer->Status = QString();
    viewer->UserID = employeeCode();
    viewer->StationID = QStringLiteral("ER");
    viewer->Show_Results();
}

void ResultsPage::viewHeartReport()
{
    const shared::ProgramValues& v = shared::Values();
    const ResultsHeader h = header();
    const int r = mshflexHeart->Row();
    // Column 1 is the request number and column 7 the cardiologist; the form code is read from
    // column 5.
    const HeartReportFacts facts{mshflexHeart->TextMatrix(r, 1),
                                 mshflexHeart->TextMatrix(r, 7),
                                 v.strCompanyAddress,
                                 v.objCurrentUser ? v.objCurrentUser->employeename() : QString(),
                                 h.patient,
                                 h.age,
                                 h.sex,
                                 h.status,
                                 h.room,
                                 h.doctor,
                                 v.strPatientAddress,
                                 h.hospNum};
    const std::optional<HeartReport> report = HeartReportFor(mshflexHeart->TextMatrix(r, 5), facts);
    // An unknown form code or a missing connection ends here, with no query and no report.
    if (!report || !m_context.connection)
        return;
    his::db::Connection& conn = *m_context.connection;
    try {
        // The form's stored procedure runs before the report loads. A database error skips the
        // report and is shown under the report's caption.
        switch (report->form) {
        case HeartForm::Echo2D: {
            // The 2D echo takes the address of the patient the search component holds.
            const his::components::PatientSearch* search = v.objPatientSearch;
            // The search component's address is used only when its hospital number equals the
            // trimmed header number; otherwise the stored patient address is passed.
            const QString address = search && search->PatientMaster.HospNum == h.hospNum.trimmed()
                                        ? search->PatientMaster.Address.CompleteAddress
                                        : v.strPatientAddress;
            his::db::station::sp_Nurse_Get_2dechoResults(conn, facts.requestNum, facts.cardiologist, facts.patientName,
                                                         facts.age, facts.sex, facts.civilStatus, facts.room, address);
            break;
        }
        case HeartForm::VenousLower:
            his::db::station::sp_Nurse_GetVenousDuplexResult(conn, facts.requestNum);
            break;
        case HeartForm::Cerebro:
            his::db::station::sp_Nurse_GetCerebroResult(conn, facts.requestNum);
            break;
        case HeartForm::ECG:
            his::db::station::sp_Nurse_GetECGResult(conn, facts.requestNum);
            break;
        }
        // Load and preview errors are shown under the report's caption as well.
        shared::LoadReport(shared::ReportPath(report->reportFile), report->values);
        shared::PreviewReport(false, report->caption, false);
    } catch (const his::db::DbError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, report->caption);
    } catch (const platform::report::ReportError& e) {
        MsgBox(e.message(), MsgBoxStyle::Critical, report->caption);
    }
}

} // namespace chart::clinical::results
