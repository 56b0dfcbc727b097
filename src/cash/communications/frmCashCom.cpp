/*
 * Lists pending cash communications in a six-column grid: in full on the first show, then again on
 * each edit of the name box. A double-click on a row with a reference stores that reference
 * program-wide, closes this list and opens the cash-patient list on the row's patient name. The
 * grid is disabled whenever its first data row has no reference, and a disabled grid ignores
 * double-clicks.
 */
#include "cash/communications/frmCashCom.h"
#include "cash/CashWindowKit.h"
#include "cash/communications/frmCashList.h"
#include "his/db/procedures/clinical_area/PatientLists.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "shared/ProgramValues.h"
#include "shared/rehab/clsRehabilitation.h"

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

namespace cash {

namespace {
// Column 0 is blank; column 1 holds the reference and column 2 the patient name, which the
// double-click reads.
const QString kFormat = QStringLiteral(" |<REFERENCE|<PATIENT NAME           |<CODE|<PROCEDURE           |<AMOUNT");
}

frmCashCom::frmCashCom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCashCom"));
    setWindowTitle(QStringLiteral("CASH COMMUNICATION"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* heading = new QLabel(QStringLiteral("Cash Communication"), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    heading->setFont(f);
    layout->addWidget(heading, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Patient Name:"), this), 1, 0);
    txtSearch = kit::Box(this, QStringLiteral("txtSearch"));
    layout->addWidget(txtSearch, 1, 1);
    MSHFlexCashcom = new platform::ui::FlexGrid(this);
    MSHFlexCashcom->setObjectName(QStringLiteral("MSHFlexCashcom"));
    MSHFlexCashcom->setMinimumSize(660, 300);
    MSHFlexCashcom->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(MSHFlexCashcom, 2, 0, 1, 2);

    // textEdited fires on the user's edits only, not on setText, so filling the box from code does
    // not search.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& t) { txtSearch_Change(t); });
    connect(MSHFlexCashcom, &platform::ui::FlexGrid::DblClick, this, [this] { MSHFlexCashcom_DblClick(); });
}

frmCashCom::~frmCashCom() = default;

void frmCashCom::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

void frmCashCom::bind(platform::RowSet rows)
{
    // The format is set again after binding, and at least one data row is kept below the heading.
    MSHFlexCashcom->bindRows(std::move(rows));
    MSHFlexCashcom->setFormatString(kFormat);
    if (MSHFlexCashcom->Rows() < 2)
        MSHFlexCashcom->setRows(2);
}

void frmCashCom::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    MSHFlexCashcom->setEnabled(true);
    MSHFlexCashcom->setCols(6);
    MSHFlexCashcom->setFormatString(kFormat);
    const int widths[] = {1, 1200, 4000, 900, 2500, 1000};
    for (int c = 0; c < 6; ++c)
        MSHFlexCashcom->setColWidth(c, widths[c]);
    try {
        bind(shared::clsRehabilitation().CashCommunication());
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The cash communications could not be listed"), e);
    }
    // An empty first reference means nothing was listed, so the grid is disabled and double-clicks
    // do nothing.
    if (MSHFlexCashcom->TextMatrix(1, 1).isEmpty())
        MSHFlexCashcom->setEnabled(false);
}

void frmCashCom::txtSearch_Change(const QString& text)
{
    try {
        bind(his::db::clinical_area::sp_Get_SearchPTCashList(shared::ProgramConnection(), text));
    } catch (const std::exception& e) {
        kit::ShowError(QStringLiteral("The cash communications could not be searched"), e);
    }
    // A list with communications can be picked from, an empty one not.
    MSHFlexCashcom->setEnabled(!MSHFlexCashcom->TextMatrix(1, 1).isEmpty());
}

void frmCashCom::MSHFlexCashcom_DblClick()
{
    const int row = MSHFlexCashcom->Row();
    const QString reference = MSHFlexCashcom->TextMatrix(row, 1);
    // Row 0 is the heading. A blank reference, or a disabled grid, leaves this list open and
    // unchanged.
    if (!MSHFlexCashcom->isEnabled() || row < 1 || reference.trimmed().isEmpty())
        return;  // no communication on this row
    shared::Values().strCashReference = reference;
    // The cash-patient list is parented to this window's parent, not to this list; accept hides
    // this list before the cash-patient list is shown modally.
    frmCashList list(MSHFlexCashcom->TextMatrix(row, 2).trimmed(), reference, parentWidget());
    accept();
    platform::ui::showModal(list);
}

} // namespace cash
