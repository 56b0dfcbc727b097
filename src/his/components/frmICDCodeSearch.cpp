/*
 * Shows the diagnosis catalogue in a grid and returns the code of the row the user picks. Each
 * edit of the search box runs the catalogue query again and refills the grid. Enter in the box,
 * Enter or a double-click in the grid, and Select all call Choose. Choose stores the highlighted
 * row's code and accepts, so ChosenCode is only set on an accepted dialog.
 */
#include "his/components/frmICDCodeSearch.h"
#include "his/dberror/DbError.h"
#include "his/db/procedures/clinical_area/BuildFiles.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace his::components {

namespace {

const QString kTitle = QStringLiteral("Diagnosis Code Search");
// The grid column that holds the code: column 0 is an empty lead cell on every row.
constexpr int kCode = 1;

// Any status other than "A" or "I", empty included, is shown as it came.
QString statusText(const QString& status)
{
    if (status == QLatin1String("A"))
        return QStringLiteral("Active");
    if (status == QLatin1String("I"))
        return QStringLiteral("Inactive");
    return status;
}

} // namespace

frmICDCodeSearch::frmICDCodeSearch(db::Connection& conn, QWidget* parent) : QDialog(parent), m_conn(conn)
{
    setObjectName(QStringLiteral("frmICDCodeSearch"));
    setWindowTitle(kTitle);
    resize(640, 460);

    lblSearch = new QLabel(QStringLiteral("Code, or words of the diagnosis:"), this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblSearch->setBuddy(txtSearch);
    grdCodes = new platform::ui::FlexGrid(this);
    grdCodes->setObjectName(QStringLiteral("grdCodes"));
    grdCodes->setSelectionByRow(true);
    grdCodes->setCols(4);
    grdCodes->setRows(1);
    grdCodes->setFormatString(QStringLiteral(" |<Code |<Diagnosis |<Status "));
    // The lead column is one unit wide, so it is all but hidden.
    const int widths[] = {1, 900, 7200, 1000};
    for (int c = 0; c < 4; ++c)
        grdCodes->setColWidth(c, widths[c]);
    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    // No button becomes the dialog's default, so Enter in the search box reaches the event filter
    // instead of pressing a button.
    cmdSelect->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    auto* search = new QHBoxLayout;
    search->addWidget(lblSearch);
    search->addWidget(txtSearch, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grdCodes, 1);
    layout->addLayout(buttons);

    txtSearch->installEventFilter(this);
    // Every keystroke queries the database again, with no delay between them.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmICDCodeSearch::Search);
    connect(grdCodes, &platform::ui::FlexGrid::DblClick, this, &frmICDCodeSearch::Choose);
    grdCodes->setKeysActedOn(platform::ui::GridKey::Enter);
    connect(grdCodes, &platform::ui::FlexGrid::KeyPress, this, [this](int keyAscii, const QString&) {
        // 13 is the carriage return that Enter gives, so Enter on a row chooses it as a
        // double-click does.
        if (keyAscii == 13)
            Choose();
    });
    connect(cmdSelect, &QPushButton::clicked, this, &frmICDCodeSearch::Choose);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmICDCodeSearch::showEvent(QShowEvent* event)
{
    // The first search runs on the first show only; showing the dialog again keeps the box and the
    // list as they were.
    if (!m_loaded) {
        m_loaded = true;
        Search();
    }
    QDialog::showEvent(event);
    txtSearch->setFocus();
}

void frmICDCodeSearch::Search()
{
    platform::RowSet rows;
    try {
        rows = db::clinical_area::DiagnosisCatalogueSearch(m_conn, txtSearch->text());
    } catch (const db::DbError& e) {
        platform::ui::MsgBox(QStringLiteral("The diagnosis codes could not be read.\n\n") + e.message(),
                             platform::ui::MsgBoxStyle::Critical, kTitle);
        return;
    }
    grdCodes->clearRows();
    for (int r = 0; r < rows.rowCount(); ++r)
        grdCodes->AddItem(QStringList{QString(), rows.text(r, QStringLiteral("Code")),
                                      rows.text(r, QStringLiteral("Diagnosis")),
                                      statusText(rows.text(r, QStringLiteral("Status")))}
                              .join(u'\t'));
    // Row 0 is the header, so more than one row means at least one result; the first one is
    // highlighted so that Enter takes it at once.
    if (grdCodes->Rows() > 1)
        grdCodes->setRow(1);
}

void frmICDCodeSearch::Choose()
{
    const int row = grdCodes->Row();
    // A row below 1 is the header or no selection, and a row at or past Rows() does not exist:
    // nothing is chosen and the dialog stays open.
    if (row < 1 || row >= grdCodes->Rows())
        return;
    m_chosen = grdCodes->TextMatrix(row, kCode);
    accept();
}

bool frmICDCodeSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is consumed, so QDialog's own Enter handling never sees it.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Choose();
            return true;
        }
        // Down moves to the grid, where another row can be picked by keyboard and then taken with
        // Enter.
        if (key == Qt::Key_Down) {
            grdCodes->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace his::components
