/*
 * Supplies the therapist parts of the build-file window for the PT therapist table: four
 * upper-case name boxes, a seven-column listing, the list, search and by-code queries, and a save
 * call that sends last, first and middle name and title. A save is refused until the first three
 * names are filled. Enter in any name box moves focus to the next control instead of reaching the
 * dialog.
 */
#include "admin/frmTechnicianSettings.h"
#include "admin/AdminSupport.h"
#include "his/db/procedures/clinical_area/BuildFiles.h"
#include "platform/ui/FlexGrid.h"

#include <QKeyEvent>
#include <algorithm>
#include <QGroupBox>
#include <QLineEdit>

namespace admin {

namespace ca = his::db::clinical_area;

namespace {

const QString kTable = QStringLiteral("clinical_area.tbcoPTTechnician");
// The grid's columns: 200, 500 and three of 2500 twips.
constexpr int kGridWidth = 8200;

// An entry box named as its control, as wide as its column.
QLineEdit* box(QWidget* parent, const char* name, const char* column)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    // The column names the matching field of the therapist table for the box's setup.
    UpperCaseBox(b, kTable, QString::fromLatin1(column));
    return b;
}

} // namespace

frmTechnicianSettings::frmTechnicianSettings(QWidget* parent)
    : BuildFileWindow(QStringLiteral("frmTechnicianSettings"), QStringLiteral("Physical Therapist Build-file"), parent),
      txtLastName(box(fraEntry, "txtLastName", "LastName")),
      txtFirstName(box(fraEntry, "txtFirstName", "FirstName")),
      txtMiddleName(box(fraEntry, "txtMiddleName", "MiddleName")),
      txtTitle(box(fraEntry, "txtTitle", "Title"))
{
    placeEntryBoxes({{QStringLiteral("Last Name"), txtLastName},
                     {QStringLiteral("First Name"), txtFirstName},
                     {QStringLiteral("Middle Name"), txtMiddleName},
                     {QStringLiteral("Title"), txtTitle}},
                    kGridWidth, kTable, QStringLiteral("LastName"));
    // The filter is installed over m_entryBoxes after placeEntryBoxes, and eventFilter and
    // afterSave walk the same list.
    for (QLineEdit* b : m_entryBoxes)
        b->installEventFilter(this);
}

void frmTechnicianSettings::setGridLayout()
{
    grdListing->setCols(7);
    grdListing->setColAlignment(1, platform::ui::FlexAlignment::Centre);
    // Columns 5 and 6 have zero width, so they stay in the grid but out of sight.
    const int widths[] = {200, 500, 2500, 2500, 2500, 0, 0};
    for (int c = 0; c < 7; ++c)
        grdListing->setColWidth(c, widths[c]);
}

platform::RowSet frmTechnicianSettings::listRows(his::db::Connection& conn) { return ca::TherapistList(conn); }

platform::RowSet frmTechnicianSettings::searchRows(his::db::Connection& conn, const QString& text)
{
    return ca::spPT_SearchPTTechnician(conn, text);
}

platform::RowSet frmTechnicianSettings::rowOfCode(his::db::Connection& conn, const QString& code)
{
    return ca::TherapistByCode(conn, code);
}

void frmTechnicianSettings::fillEntry(const platform::RowSet& row)
{
    txtLastName->setText(row.text(0, QStringLiteral("LastName")));
    txtFirstName->setText(row.text(0, QStringLiteral("FirstName")));
    txtMiddleName->setText(row.text(0, QStringLiteral("MiddleName")));
    txtTitle->setText(row.text(0, QStringLiteral("Title")));
}

// Save's state is not touched here, unlike in the diagnosis window's add.
void frmTechnicianSettings::prepareAdd()
{
    // The last name keeps what it held; so does the Active box.
    txtFirstName->clear();
    txtMiddleName->clear();
    txtTitle->clear();
}

QString frmTechnicianSettings::refusal() const
{
    // The names are checked in order, so the first blank one decides the message: a last name with
    // no first name gives the first-name message. The title may be left blank.
    if (txtLastName->text().isEmpty())
        return QStringLiteral("Can't save blank lastname");
    if (txtFirstName->text().isEmpty())
        return QStringLiteral("Can't save blank firstname");
    if (txtMiddleName->text().isEmpty())
        return QStringLiteral("Can't save blank middlename");
    return {};
}

void frmTechnicianSettings::saveEntry(his::db::Connection& conn, const QString& code, const QString& status)
{
    // The code and status come from the base window; the four names follow in this order.
    ca::spPT_SavePTTechnician(conn, code, txtLastName->text(), txtFirstName->text(), txtMiddleName->text(),
                              txtTitle->text(), status);
}

void frmTechnicianSettings::afterSave()
{
    // Every name box is cleared after a save; the Active box is left as it was.
    for (QLineEdit* b : m_entryBoxes)
        b->clear();
}

bool frmTechnicianSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in an entry box goes on to the next control, as Tab would.
    const bool entryBox = std::find(m_entryBoxes.begin(), m_entryBoxes.end(), watched) != m_entryBoxes.end();
    if (event->type() == QEvent::KeyPress && entryBox) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true keeps Enter from also reaching the dialog.
            focusNextChild();
            return true;
        }
    }
    // Any other event, or any event on another object, goes to the base window's filter.
    return BuildFileWindow::eventFilter(watched, event);
}

} // namespace admin
