/*
 * Lists the program's login records in a FlexGrid that reads them in pages, shows one record's
 * details, and prints the logs as a report. listLogs binds a list by mode ("3" every login, "1"
 * one user) and, only when rows came, records that mode and key in m_listMode and m_listKey for
 * the type-ahead. A grid click reads the record again by its hidden key with mode "2" and keeps
 * its LogKey in m_shownKey, which "Print Selected User Log" prints. The event filter routes the
 * search box's focus and key presses through txtSearch_GotFocus, txtSearch_KeyDown and
 * txtSearch_KeyPress. The type-ahead in selectFirstMatch first scans the rows already read, then
 * asks the database and reads on.
 */
#include "admin/frmUserLogs.h"
#include "admin/AdminSupport.h"
#include "his/components/ColumnLimit.h"
#include "his/db/Connection.h"
#include "his/db/ListPages.h"
#include "his/db/procedures/clinical_area/UserLogs.h"
#include "platform/report/ReportError.h"
#include "platform/ui/DateBox.h"
#include "platform/data/RowSource.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilter.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/twips.h"
#include "shared/ProgramValues.h"
#include "shared/report/ReportService.h"
#include "shared/rights/KeyFilter.h"
#include "shared/userlog/LogRemark.h"

#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace admin {

using platform::ui::FlexGrid;
using platform::ui::MsgBox;
using platform::ui::MsgBoxStyle;
using platform::ui::twipsRect;
using shared::Values;
namespace LogRemark = shared::LogRemark;
namespace ca = his::db::clinical_area;

namespace {

// The title of every message box this window shows.
const QString kMessage = QStringLiteral("Message");
const QString kDateTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");
// The grid's columns: 0 the log's key, 1 the user ID, 2 the name, 3 the
// login; the logout and the activities stay out of sight.
constexpr int kColumnWidths[] = {0, 1500, 4000, 4500, 0, 0};
// Matches the six widths above; the widths of 0 hide column 0, the log key, and columns 4 and 5.
constexpr int kLogColumns = 6;

// A value that does not convert to a valid date time becomes empty text.
QString dateTimeText(const QVariant& value)
{
    const QDateTime when = platform::RowSet::toDateTime(value);
    return when.isValid() ? when.toString(kDateTimeFormat) : QString();
}

// The login and logout of each row as the department writes them.
void formatDates(platform::RowSet& rows)
{
    // An index below zero, or one past a short row's end, is passed over, so a missing column
    // leaves the row as it was.
    const int login = rows.column(QStringLiteral("LoginDate"));
    const int logout = rows.column(QStringLiteral("LogOutDate"));
    // The values are replaced in place by their text, so the grid receives already formatted
    // dates.
    for (auto& row : rows.rows())
        for (const int c : {login, logout})
            if (c >= 0 && c < int(row.size()))
                row[size_t(c)] = dateTimeText(row[size_t(c)]);
}

} // namespace

// Matching is case-sensitive and covers the whole text. Example: "ABC" against "A*C" matches "A",
// the star then takes nothing, "B" fails against "C", so the star takes "B" and "C" matches,
// giving true. An empty pattern matches only empty text; a pattern of stars alone matches
// anything.
bool MatchesWildcard(const QString& text, const QString& pattern)
{
    // Greedy matching with one point to come back to: the last "*" seen.
    qsizetype t = 0, p = 0, star = -1, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == u'*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern.at(p) == text.at(t)) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // Back to just after the star, which now takes one more character of the text.
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end of the pattern match the empty rest.
    while (p < pattern.size() && pattern.at(p) == u'*')
        ++p;
    return p == pattern.size();
}

frmUserLogs::frmUserLogs(QWidget* parent)
    : QDialog(parent),
      Label10(Named(new QLabel(QStringLiteral("Search by Log Date:"), this), "Label10")),
      Label12(Named(new QLabel(QStringLiteral("FROM:"), this), "Label12")),
      Label11(Named(new QLabel(QStringLiteral("TO:"), this), "Label11")),
      txtStartDate(Named(new QLineEdit(this), "txtStartDate")),
      txtEndDate(Named(new QLineEdit(this), "txtEndDate")),
      Label9(Named(new QLabel(QStringLiteral("Search by User ID:"), this), "Label9")),
      lbl1(Named(new QLabel(QStringLiteral("USER ID"), this), "lbl1")),
      txtSearch(Named(new QLineEdit(this), "txtSearch")),
      cmdDate(Named(new QPushButton(QStringLiteral("SEARCH DATE"), this), "cmdDate")),
      cmdNo(Named(new QPushButton(QStringLiteral("CANCEL"), this), "cmdNo")),
      cmdSearch(Named(new QPushButton(QStringLiteral("SEARCH ID"), this), "cmdSearch")),
      Label1(Named(new QLabel(QStringLiteral("To view details of the user logs, click on the item below."), this),
                   "Label1")),
      gridLog(Named(new FlexGrid(this), "gridLog")),
      Label2(Named(new QLabel(QStringLiteral("User ID"), this), "Label2")),
      Label4(Named(new QLabel(QStringLiteral("User Name"), this), "Label4")),
      Label5(Named(new QLabel(QStringLiteral("Login Date"), this), "Label5")),
      Label6(Named(new QLabel(QStringLiteral("Logout Date"), this), "Label6")),
      Label7(Named(new QLabel(QStringLiteral("Activities"), this), "Label7")),
      txtUserID(Named(new QLineEdit(this), "txtUserID")),
      txtName(Named(new QLineEdit(this), "txtName")),
      txtLogin(Named(new QLineEdit(this), "txtLogin")),
      txtLogout(Named(new QLineEdit(this), "txtLogout")),
      txtActivities(platform::ui::multiLineBox(this, QStringLiteral("txtActivities"))),
      cmdClear(Named(new QPushButton(QStringLiteral("CLEAR"), this), "cmdClear")),
      cmdPrint(Named(new QPushButton(QStringLiteral("PRINT"), this), "cmdPrint")),
      cmdClose(Named(new QPushButton(QStringLiteral("CANCEL"), this), "cmdClose")),
      frPrint(Named(new QGroupBox(this), "frPrint")),
      Label8(Named(new QLabel(QStringLiteral("PRINTING OPTIONS"), frPrint), "Label8")),
      optAll(Named(new QRadioButton(QStringLiteral("Print All User Logs"), frPrint), "optAll")),
      optUser(Named(new QRadioButton(QStringLiteral("Print User Logs"), frPrint), "optUser")),
      optSelect(Named(new QRadioButton(QStringLiteral("Print Selected User Log"), frPrint), "optSelect")),
      cmdPrint1(Named(new QPushButton(QStringLiteral("PRINT"), frPrint), "cmdPrint1")),
      cmdCancel(Named(new QPushButton(QStringLiteral("CANCEL"), frPrint), "cmdCancel"))
{
    setObjectName(QStringLiteral("frmUserLogs"));
    setWindowTitle(QStringLiteral("User Logs Viewer"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Every widget below is placed in absolute twips, so the window keeps one fixed size.
    setFixedSize(platform::ui::twipsToPixels(QSize(10950, 6945)));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);

    // The date strip.
    Label10->setGeometry(twipsRect(120, 150, 1800, 255));
    Label12->setGeometry(twipsRect(1980, 150, 600, 255));
    txtStartDate->setGeometry(twipsRect(2580, 105, 1300, 315));
    Label11->setGeometry(twipsRect(4020, 150, 400, 255));
    txtEndDate->setGeometry(twipsRect(4420, 105, 1300, 315));
    cmdDate->setGeometry(twipsRect(5880, 75, 1500, 375));
    for (QLineEdit* d : {txtStartDate, txtEndDate}) {
        // The mask takes digits in MM/dd/yyyy form, the form Form_Activate writes today in.
        d->setInputMask(QStringLiteral("99/99/9999"));
        platform::ui::TypeEmptyMaskFromStart(*d);
    }

    // The user-ID strip.
    Label9->setGeometry(twipsRect(120, 600, 1800, 255));
    lbl1->setGeometry(twipsRect(1980, 600, 700, 255));
    txtSearch->setGeometry(twipsRect(2700, 555, 2500, 315));
    his::components::LimitToColumn(*txtSearch, QStringLiteral("clinical_area.tbPT_UserLogin"), QStringLiteral("EmployeeID"));
    cmdSearch->setGeometry(twipsRect(5340, 525, 1300, 375));
    cmdNo->setGeometry(twipsRect(6720, 525, 1100, 375));

    Label1->setGeometry(twipsRect(120, 1020, 7000, 255));
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    gridLog->setGeometry(twipsRect(120, 1320, 10600, 2880));

    // The detail panel.
    Label2->setGeometry(twipsRect(120, 4350, 1000, 255));
    txtUserID->setGeometry(twipsRect(1200, 4305, 1500, 315));
    Label4->setGeometry(twipsRect(2850, 4350, 1000, 255));
    txtName->setGeometry(twipsRect(3900, 4305, 3600, 315));
    Label5->setGeometry(twipsRect(120, 4740, 1000, 255));
    txtLogin->setGeometry(twipsRect(1200, 4695, 2550, 315));
    Label6->setGeometry(twipsRect(3900, 4740, 1000, 255));
    txtLogout->setGeometry(twipsRect(4950, 4695, 2550, 315));
    Label7->setGeometry(twipsRect(120, 5130, 1000, 255));
    txtActivities->setGeometry(twipsRect(1200, 5085, 6300, 1335));
    // The detail boxes only display; Show_LogDetails fills them and Clear_Fields empties them.
    for (QWidget* box : std::initializer_list<QWidget*>{txtUserID, txtName, txtLogin, txtLogout, txtActivities})
        box->setEnabled(false);

    cmdClear->setGeometry(twipsRect(7680, 6045, 1000, 375));
    cmdPrint->setGeometry(twipsRect(8730, 6045, 1000, 375));
    cmdClose->setGeometry(twipsRect(9780, 6045, 1000, 375));

    // The printing options, hidden until PRINT.
    frPrint->setGeometry(twipsRect(7680, 4260, 3100, 1700));
    Label8->setGeometry(twipsRect(120, 90, 2800, 255));
    Label8->setStyleSheet(QStringLiteral("font-weight: bold;"));
    optAll->setGeometry(twipsRect(120, 390, 2800, 255));
    optUser->setGeometry(twipsRect(120, 690, 2800, 255));
    optSelect->setGeometry(twipsRect(120, 990, 2800, 255));
    cmdPrint1->setGeometry(twipsRect(600, 1260, 1100, 345));
    cmdCancel->setGeometry(twipsRect(1800, 1260, 1100, 345));
    // Shown by PRINT, hidden again by its CANCEL and after each print choice.
    frPrint->hide();

    // With auto-default off, no button becomes the default that Enter would press; Enter in the
    // search box goes through the event filter instead.
    for (QPushButton* b : {cmdDate, cmdNo, cmdSearch, cmdClear, cmdPrint, cmdClose, cmdPrint1, cmdCancel})
        b->setAutoDefault(false);

    // The filter gives the search box its focus colour, its search on every key and its
    // type-ahead.
    txtSearch->installEventFilter(this);
    connect(gridLog, &FlexGrid::Click, this, &frmUserLogs::gridLog_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmUserLogs::cmdSearch_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmUserLogs::cmdNo_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmUserLogs::cmdClear_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmUserLogs::cmdPrint_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUserLogs::cmdCancel_Click);
    connect(cmdPrint1, &QPushButton::clicked, this, &frmUserLogs::cmdPrint1_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmUserLogs::cmdClose_Click);
    connect(cmdDate, &QPushButton::clicked, this, &frmUserLogs::cmdDate_Click);
}

void frmUserLogs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Load();
}

bool frmUserLogs::event(QEvent* event)
{
    // Activation comes again each time the window regains focus, including after its own message
    // boxes close, and each time the list returns to every login and the dates to today.
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QDialog::event(event);
}

void frmUserLogs::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    AppendLogRemark(LogRemark::OpenUserLogs);
}

void frmUserLogs::Form_Activate()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    try {
        // A failed read is reported, and the date boxes are still set below.
        listLogs(QStringLiteral("3"), QString());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The user logs could not be read"), e, kMessage);
    }
    txtStartDate->setText(today);
    txtEndDate->setText(today);
}

void frmUserLogs::listLogs(const QString& mode, const QString& key)
{
    his::db::Connection& conn = shared::ProgramConnection();
    // Every login grows with the hospital: read as it is shown.
    auto logins = his::db::ReadAsShown(conn, ca::UserLogins(conn, mode, key));
    // The first page is read before anything is bound: an empty result leaves the grid, m_listMode
    // and m_listKey as they were, so a search that finds nothing keeps the previous list.
    platform::RowSet first = logins->next(platform::ui::FlexGridModel::kPageRows);
    if (first.isEmpty())
        return;
    // StartingWith puts the page already read back ahead of the rest of the reader, and
    // formatDates turns the date columns into text on the way to the grid.
    gridLog->bindRows(platform::Reshaped(platform::StartingWith(std::move(first), std::move(logins)), formatDates),
                      false);
    // Recorded only once rows are bound, so these always describe the list the grid holds.
    m_listMode = mode;
    m_listKey = key;
    // Column 0 stays at width 0, hidden but still readable through TextMatrix for the details and
    // the type-ahead.
    for (int c = 0; c < kLogColumns; ++c)
        gridLog->setColWidth(c, kColumnWidths[c]);
    // A user ID is a code, left-aligned like the names, whatever its characters.
    gridLog->setColAlignment(1, platform::ui::FlexAlignment::Left);
    gridLog->setTextMatrix(0, 1, QStringLiteral("User ID"));
    gridLog->setTextMatrix(0, 2, QStringLiteral("Name"));
    gridLog->setTextMatrix(0, 3, QStringLiteral("Login Date"));
}

void frmUserLogs::Search_Log()
{
    try {
        // An empty box searches with an empty key; if nothing comes back, the grid keeps what it
        // showed.
        listLogs(QStringLiteral("1"), txtSearch->text().trimmed());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The user logs could not be searched"), e, kMessage);
    }
}

void frmUserLogs::Clear_Fields()
{
    for (QLineEdit* box : {txtUserID, txtName, txtLogin, txtLogout})
        box->clear();
    txtActivities->clear();
    // With the key cleared, "Print Selected User Log" refuses until another row is clicked.
    m_shownKey.clear();
}

void frmUserLogs::Ini_Grid()
{
    gridLog->Clear();
    // Two rows: the header and one empty row.
    gridLog->setRows(2);
    gridLog->setFormatString(QStringLiteral("^User ID |^Name |^LoginDate "));
    gridLog->setCols(3);
    gridLog->setRowHeight(0, 200);
    gridLog->setColWidth(0, 1500);
    gridLog->setColWidth(1, 5000);
    gridLog->setColWidth(2, 5000);
}

void frmUserLogs::Show_LogDetails()
{
    const int row = gridLog->Row();
    // Row 0 is the header; an out-of-range current row reads nothing.
    if (row < 1 || row >= gridLog->Rows())
        return;
    const QString key = gridLog->TextMatrix(row, 0).trimmed();
    platform::RowSet rows;
    try {
        // Its own query: the details never borrow another reader's rows.
        rows = ca::sp_PT_Search_User(shared::ProgramConnection(), QStringLiteral("2"), key, QString());
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The details of the log could not be read"), e, kMessage);
        return;
    }
    // No row found leaves the panel empty, as gridLog_Click cleared it.
    if (rows.isEmpty())
        return;
    txtUserID->setText(rows.text(0, QStringLiteral("EmployeeID")));
    txtName->setText(rows.text(0, QStringLiteral("Name")));
    txtLogin->setText(dateTimeText(rows.value(0, QStringLiteral("LoginDate"))));
    txtLogout->setText(dateTimeText(rows.value(0, QStringLiteral("LogOutDate"))));
    txtActivities->setPlainText(rows.text(0, QStringLiteral("Remarks")));
    // The key comes from the record read, not from the grid's current row, so the type-ahead
    // moving the row later does not change what "Print Selected" prints.
    m_shownKey = rows.text(0, QStringLiteral("LogKey"));
}

void frmUserLogs::gridLog_Click()
{
    // Cleared first, so a click on the header row leaves the panel empty and no log chosen for
    // printing.
    Clear_Fields();
    if (gridLog->Row() > 0)
        Show_LogDetails();
}

void frmUserLogs::txtSearch_GotFocus()
{
    QPalette pal = txtSearch->palette();
    // A pale yellow box while searching; cmdNo_Click turns it white again.
    pal.setColor(QPalette::Base, QColor(255, 255, 192));
    txtSearch->setPalette(pal);
    cmdDate->setEnabled(false);
    cmdSearch->setEnabled(true);
}

// The search runs on the key going down, before the character is in the box: typing "AB", the
// press of "B" searches for "A".
void frmUserLogs::txtSearch_KeyDown() { Search_Log(); }

qint16 frmUserLogs::txtSearch_KeyPress(qint16 keyAscii)
{
    const QString allowed = shared::Digits() + shared::Letters() + QStringLiteral(",.-/ ");
    keyAscii = shared::AllowKeys(allowed, keyAscii);
    keyAscii = shared::FilterSearchKey(txtSearch->text(), keyAscii);
    // A key dropped by the filter (0) or Enter (13) goes back without moving the grid's row.
    if (keyAscii == 0 || keyAscii == 13)
        return keyAscii;

    const QChar key = QChar(char16_t(keyAscii));
    QString first(key);
    // Only letters, digits, "-", " ", "." and "," count as typed; any other kept key, "/" among
    // them, takes the branches below.
    const bool typed = shared::StartsWithLetter(first) || key.isDigit() || key == u'-' || key == u' '
                       || key == u'.' || key == u',';
    if (typed)
        selectFirstMatch(txtSearch->text() + key + u'*');
    else if (txtSearch->text().trimmed().size() < 2)
        chooseRow(1);
    else
        selectFirstMatch(txtSearch->text() + u'*');
    return keyAscii;
}

void frmUserLogs::selectFirstMatch(const QString& pattern)
{
    // User IDs are upper-cased and trimmed before matching; the pattern is used as given.
    const auto matches = [&](const QString& id) { return MatchesWildcard(shared::UpperTrim(id), pattern); };
    // Rows from 1 in list order, column 1 holding the user ID; the first match wins.
    for (int r = 1; r < gridLog->Rows(); ++r)
        if (matches(gridLog->TextMatrix(r, 1))) {
            chooseRow(r);
            return;
        }
    // Nothing left to read, or no list ever bound, ends the search here.
    if (!gridLog->hasMoreRows() || m_listMode.isEmpty())
        return;
    // Further down the list: the newest such login after the rows read is
    // found in the database, and the list read on to it (newest first).
    const long long lastRead = gridLog->TextMatrix(gridLog->Rows() - 1, 0).toLongLong();
    std::optional<long long> newest;
    try {
        newest = ca::NewestLoginOf(shared::ProgramConnection(), m_listMode, m_listKey, matches, lastRead);
    } catch (const std::exception& e) {
        TellFailure(QStringLiteral("The user logs could not be searched"), e, kMessage);
        return;
    }
    if (!newest)
        return;
    // Reading on row by row: fetchTo brings in row r or fails at the list's end. Example: looking
    // for 950 with rows read down to 980, rows 960 then 950 are fetched and 950 is chosen; if 940
    // came first, the record is not in this list and the loop stops.
    for (int r = gridLog->Rows();; ++r) {
        if (r >= gridLog->Rows() && !gridLog->fetchTo(r))
            return;
        const long long key = gridLog->TextMatrix(r, 0).toLongLong();
        if (key == *newest) {
            chooseRow(r);
            return;
        }
        if (key < *newest)
            return;
    }
}

void frmUserLogs::chooseRow(int row)
{
    if (row < 1 || row >= gridLog->Rows())
        return;
    // Column 0 through the last are selected so the whole row shows chosen, and setTopRow scrolls
    // it to the top.
    gridLog->setRow(row);
    gridLog->setCol(0);
    gridLog->setColSel(gridLog->Cols() - 1);
    gridLog->setTopRow(row);
}

void frmUserLogs::cmdSearch_Click() { Search_Log(); }

void frmUserLogs::cmdNo_Click()
{
    // Only the box is reset; the grid keeps its list until the next search or activation.
    txtSearch->clear();
    QPalette pal = txtSearch->palette();
    pal.setColor(QPalette::Base, Qt::white);
    txtSearch->setPalette(pal);
    txtSearch->setEnabled(true);
    cmdSearch->setEnabled(true);
}

void frmUserLogs::cmdClear_Click() { Clear_Fields(); }

void frmUserLogs::cmdPrint_Click()
{
    frPrint->show();
    frPrint->raise();
}

void frmUserLogs::cmdCancel_Click() { frPrint->hide(); }

void frmUserLogs::printLogs(const QString& mode, const QString& key)
{
    // Every print records this remark as well as the one cmdPrint1_Click records first.
    AppendLogRemark(LogRemark::ClickPrintUserLogs);
    const auto& v = Values();
    try {
        // The report receives the list mode, the key, an empty third value, and the company name
        // and address.
        shared::LoadReport_Location(shared::ReportPath(QStringLiteral("listuserlogs.rpt")), QStringLiteral("Clinical_Area"),
                                    {mode, key, QString(), v.strCompanyName, v.strCompanyAddress});
        shared::PreviewReport(false, QStringLiteral("User Logs"), false);
    } catch (const platform::report::ReportError& e) {
        MsgBox(QStringLiteral("The user logs could not be printed.\n\n") + e.message(), MsgBoxStyle::Critical, kMessage);
    }
}

void frmUserLogs::cmdPrint1_Click()
{
    AppendLogRemark(LogRemark::PrintUserLogs);
    // With no option checked nothing prints and the options stay shown.
    if (optAll->isChecked()) {
        printLogs(QStringLiteral("3"), QString());
        frPrint->hide();
    } else if (optUser->isChecked()) {
        if (txtSearch->text().isEmpty()) {
            MsgBox(QStringLiteral("Cannot Print Your Request because the User ID is blank."), MsgBoxStyle::OKOnly,
                   kMessage);
            txtSearch->setFocus();
        } else {
            // Mode "1" prints the logs of the trimmed user ID in the search box.
            printLogs(QStringLiteral("1"), txtSearch->text().trimmed());
        }
        frPrint->hide();
    } else if (optSelect->isChecked()) {
        // The log whose details are shown, whichever row the type-ahead has
        // made current since.
        if (txtUserID->text().isEmpty() || m_shownKey.isEmpty())
            MsgBox(QStringLiteral("Cannot Print Your Request because you did not choose any user."),
                   MsgBoxStyle::OKOnly, kMessage);
        else
            printLogs(QStringLiteral("2"), m_shownKey);
        frPrint->hide();
    }
}

void frmUserLogs::cmdClose_Click()
{
    // The remark is written before the window closes as rejected.
    AppendLogRemark(LogRemark::Cancel);
    reject();
}

void frmUserLogs::cmdDate_Click() {}

void frmUserLogs::PrintTest()
{
    const auto& v = Values();
    // Every table of the report read from the radiology database.
    shared::LoadReport_Location(shared::ReportPath(QStringLiteral("RadioConsultation.rpt")), QStringLiteral("RADIOLOGY"),
                                {});
    // Names compare case-insensitively: "Type", "UserID" and "Date" get empty values,
    // "HospitalName" the trimmed company name, "Address" the address; any other field is left
    // alone.
    for (auto& field : shared::OpenReport()->parameterFields()) {
        const QString name = field.name();
        const auto is = [&](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
        if (is("Type") || is("UserID") || is("Date"))
            field.addCurrentValue(QString());
        else if (is("HospitalName"))
            field.addCurrentValue(v.strCompanyName.trimmed());
        else if (is("Address"))
            field.addCurrentValue(v.strCompanyAddress);
    }
}

bool frmUserLogs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::FocusIn)
        txtSearch_GotFocus();
    // Keys that move focus pass by untouched.
    if (watched == txtSearch && event->type() == QEvent::KeyPress
        && !platform::ui::MovesFocus(*static_cast<QKeyEvent*>(event))) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The search runs for every other key press, even one without text, such as an arrow key.
        txtSearch_KeyDown();
        const QString text = key->text();
        if (text.isEmpty())
            return false;
        // Only the first UTF-16 unit of the key's text is filtered.
        const qint16 typed = qint16(text.at(0).unicode());
        const qint16 kept = txtSearch_KeyPress(typed);
        // A dropped key is swallowed; a replaced key is inserted in its place and the original
        // swallowed; an unchanged key is left for the box to insert.
        if (kept == 0)
            return true;
        if (kept != typed) {
            txtSearch->insert(QString(QChar(char16_t(kept))));
            return true;
        }
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace admin
