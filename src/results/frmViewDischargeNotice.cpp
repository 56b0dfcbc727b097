/*
 * Shows the day's discharge notices in a grid. The first show runs Form_Load, which reads the rows
 * from the database, rewrites the two date columns through GeneralDate, binds the rows to the grid
 * and sets the column widths. Later shows keep the grid as it was. Cancel rejects the dialog.
 */
#include "results/frmViewDischargeNotice.h"
#include "results/ResultsSupport.h"
#include "his/db/procedures/clinical_area/DischargeNotices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace results {

using platform::ui::FlexGrid;

frmViewDischargeNotice::frmViewDischargeNotice(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmViewDischargeNotice"));
    setWindowTitle(QStringLiteral("Discharges For The Day"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lblHeading = new QLabel(QStringLiteral("VIEW DISCHARGES"), this);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    lblHeading->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Bold));
    grdList = new FlexGrid(this);
    grdList->setObjectName(QStringLiteral("grdList"));
    grdList->setSelectionByRow(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addWidget(grdList, 1);
    layout->addLayout(buttons);
    // The size is given in twips and converted to pixels.
    resize(platform::ui::twipsToPixels(QSize(15600, 6000)));

    connect(cmdCancel, &QPushButton::clicked, this, &frmViewDischargeNotice::cmdCancel_Click);
}

void frmViewDischargeNotice::showEvent(QShowEvent* event)
{
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

void frmViewDischargeNotice::Form_Load()
{
    // The flag is set first, so a failed read is not tried again on the next show.
    m_loaded = true;
    platform::RowSet rows;
    try {
        rows = his::db::clinical_area::spPTComDisplayDischarges(shared::ProgramConnection());
    } catch (const std::exception& e) {
        // After a failure rows stays empty and the grid is bound to no rows.
        ShowError(QString::fromUtf8(e.what()));
    }
    // Dates as the workstation writes them.
    for (auto& row : rows.rows())
        for (const char* column : {"noticedate", "ClearDate"}) {
            // Columns are found by name; a date column the result lacks gives -1 and is skipped.
            const int c = rows.column(QString::fromLatin1(column));
            if (c >= 0)
                row[size_t(c)] = GeneralDate(row[size_t(c)]);
        }
    grdList->bindRows(std::move(rows));
    const int widths[] = {1000, 3000, 4000, 2000, 2000, 3000};
    // Widths go to the first six columns only, and never past the grid's own column count, before
    // the fit to text.
    for (int c = 0; c < 6 && c < grdList->Cols(); ++c)
        grdList->setColWidth(c, widths[c]);
    grdList->FitColumnsToText();
}

void frmViewDischargeNotice::cmdCancel_Click() { done(QDialog::Rejected); }

} // namespace results
