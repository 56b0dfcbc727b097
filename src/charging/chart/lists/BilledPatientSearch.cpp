/*
 * Provides a search panel: typed text, on Enter, is passed alone to the caller's procedure on the
 * caller's connection. The returned rows fill a FlexGrid, which FormatPatientGrid then gives
 * twenty columns, nine of them visible. A double-click emits chosen with the grid row. patientAt
 * reads a row back into a BilledPatientRow by fixed column positions. Visible widths come from
 * namedWidths, which mixes fixed widths with the caller's Widths.
 */
#include "charging/chart/lists/BilledPatientSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace charging::chart {

BilledPatientSearch::BilledPatientSearch(his::db::Connection* connection, Procedure procedure, Widths widths,
                                         QWidget* parent)
    : QWidget(parent), m_connection(connection), m_procedure(std::move(procedure)), m_widths(widths)
{
    cmbSearch = new QComboBox(this);
    cmbSearch->setObjectName(QStringLiteral("cmbSearch"));
    cmbSearch->addItems({QStringLiteral("Last Name"), QStringLiteral("Admission #")});
    cmbSearch->setCurrentIndex(0);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->installEventFilter(this);
    // textEdited fires only on user edits and not on setText, so upper-casing does not loop. The
    // cursor is restored because setText moves it to the end.
    connect(txtSearch, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int pos = txtSearch->cursorPosition();
        txtSearch->setText(text.toUpper());
        txtSearch->setCursorPosition(pos);
    });
    fraPatients = new QGroupBox(QStringLiteral("Patient List"), this);
    grdTable = new platform::ui::FlexGrid(fraPatients);
    grdTable->setObjectName(QStringLiteral("grdTable"));
    grdTable->setSelectionByRow(true);
    grdTable->setMinimumHeight(180);
    // Wide enough for the named columns side by side.
    int named = 2 * grdTable->frameWidth() + grdTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int twips : namedWidths())
        named += platform::ui::twipsToPixels(twips);
    grdTable->setMinimumWidth(named);
    chkCurrent = new QCheckBox(QStringLiteral("Current Registration Only"), fraPatients);
    chkCurrent->setObjectName(QStringLiteral("chkCurrent"));
    chkCurrent->setChecked(true);
    auto* fl = new QVBoxLayout(fraPatients);
    fl->addWidget(grdTable, 1);
    fl->addWidget(chkCurrent);

    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Search"), this));
    line->addWidget(cmbSearch);
    line->addWidget(txtSearch, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(line);
    layout->addWidget(fraPatients, 1);
    connect(grdTable, &platform::ui::FlexGrid::DblClick, this, [this] { emit chosen(grdTable->Row()); });
}

bool BilledPatientSearch::eventFilter(QObject* watched, QEvent* event)
{
    // Enter runs the search and is consumed. Down selects row 1, the first row under the header
    // row 0, and focuses the grid, but only while the grid is visible.
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchBilledPatients();
            return true;
        }
        if (key == Qt::Key_Down && grdTable->isVisible()) {
            grdTable->setRow(1);
            grdTable->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool BilledPatientSearch::SearchBilledPatients()
{
    // The wait cursor is restored on both paths. On error it is restored before the message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    platform::RowSet rows;
    try {
        // With no connection the rows stay empty, and the result counts as nothing found.
        if (m_connection)
            rows = m_procedure(*m_connection, txtSearch->text());
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        platform::ui::MsgBox(QStringLiteral("The search could not be run.\n\n") + QString::fromUtf8(e.what()),
                             platform::ui::MsgBoxStyle::Critical, QStringLiteral("Message"));
        return false;
    }
    const bool found = !rows.isEmpty();
    // Redraws are held while the rows are rebound and the columns laid out.
    grdTable->setUpdatesEnabled(false);
    if (found) {
        grdTable->bindRows(std::move(rows));
    } else {
        // With no result, the grid keeps a header and one blank row. patientAt treats that row as
        // having no patient because its Adm. # is blank.
        grdTable->Clear();
        grdTable->setRows(2);
    }
    FormatPatientGrid();
    grdTable->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    return found;
}

void BilledPatientSearch::FormatPatientGrid()
{
    auto& g = *grdTable;
    // Always twenty columns. Columns 9 to 19 get no header and width 0, yet patientAt still reads
    // 10 to 13 and 18.
    g.setCols(20);
    const QStringList headers{QString(),          QStringLiteral("Hosp. #"),   QStringLiteral("Adm. #"),
                              QStringLiteral("Last Name"), QStringLiteral("First Name"), QStringLiteral("Middle Name"),
                              QStringLiteral("Room #"),    QStringLiteral("Adm. Date"),  QStringLiteral("Dcr. Date")};
    for (int c = 0; c < 20; ++c)
        g.setTextMatrix(0, c, c < headers.size() ? headers[c] : QString());
    const auto widths = namedWidths();
    for (int c = 0; c < 20; ++c)
        g.setColWidth(c, c < int(widths.size()) ? widths[size_t(c)] : 0);
    // A number, a name or a date the widths would cut is shown whole.
    g.FitColumnsToText();
    // Emitted after every layout, including the empty result.
    emit formatted();
}

std::array<int, 9> BilledPatientSearch::namedWidths() const
{
    // Columns 0, 3, 4, 5, 7 and 8 are fixed; 1, 2 and 6 come from the caller's Widths.
    return {200, m_widths.HospNum, m_widths.IdNum, 1800, 1800, 1500, m_widths.Room, 2000, 2000};
}

std::optional<BilledPatientRow> BilledPatientSearch::patientAt(int row) const
{
    const auto& g = *grdTable;
    // Returns nullopt for the header row, any row out of range, or a row whose Adm. # (column 2)
    // is blank.
    if (row < 1 || row >= g.Rows() || g.TextMatrix(row, 2).trimmed().isEmpty())
        return std::nullopt;
    auto t = [&](int c) { return g.TextMatrix(row, c).trimmed(); };
    // Columns 1 to 6 give the numbers, names and room; 10 to 13 give Status, Sex, BirthDate and
    // Age; 18 gives Company. Every cell is trimmed.
    return BilledPatientRow{t(1), t(2), t(3), t(4), t(5), t(6), t(10), t(11), t(12), t(13), t(18)};
}

} // namespace charging::chart
