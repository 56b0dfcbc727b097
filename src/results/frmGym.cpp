/*
 * Builds the gym log-in sheet as a checklist result form: 31 day boxes, stored in chkPT by box
 * index rather than by day, plus an alert date and a due date. The base form drives the overridden
 * hooks. LoadDefaults seeds both dates. LoadSavedResult and StoredResultWords read the stored
 * sheet into m_read, and StoreResult hands the ticked flags, both typed dates and that same m_read
 * to the save procedure. frmGym_Inquiry searches with its own request list and also shows the
 * stored dates after a pick.
 */
#include "results/frmGym.h"
#include "his/db/Connection.h"
#include "his/db/procedures/clinical_area/ChecklistResults.h"
#include "platform/ui/DateBox.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace results {

namespace cr = his::db::clinical_area;

namespace {

// Days of the boxes 0 to 30, in box order.
constexpr int kDays[frmGym::kBoxes] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 20, 19, 18, 17,
                                       16, 15, 14, 13, 21, 22, 30, 29, 28, 27, 26, 25, 24, 23, 31};

} // namespace

// An index outside 0 to 30 gives 0, which is no day; box 12 gives day 20.
int frmGym::DayOfBox(int index) { return index >= 0 && index < kBoxes ? kDays[index] : 0; }

// A linear search of kDays. Each day 1 to 31 appears exactly once, so only a day outside that
// range gives -1; day 13 gives box 19.
int frmGym::BoxOfDay(int day)
{
    for (int i = 0; i < kBoxes; ++i)
        if (kDays[i] == day)
            return i;
    return -1;
}

frmGym::frmGym(QWidget* parent, shared::WindowRegistry& registry) : frmGym(QStringLiteral("frmGym"), registry, parent) {}

frmGym::frmGym(const QString& name, shared::WindowRegistry& registry, QWidget* parent)
    : ChecklistResultForm({name, QStringLiteral("Gym"), true}, registry, parent)
{
    QWidget* page = addResultPage(QStringLiteral(" Gym Log-in Sheet"));
    auto* days = new QGridLayout;
    days->setHorizontalSpacing(14);
    days->setVerticalSpacing(2);
    // Sized first so the loop below can fill the slots out of order, by box index rather than by
    // day.
    chkPT.resize(kBoxes, nullptr);
    for (int day = 1; day <= 31; ++day) {
        // Rows of ten days; day 31 alone on the fourth row.
        const int row = ((day - 1) / 10) * 2;
        // The column is the day's place in its ten; day 31 gives column 0.
        const int col = (day - 1) % 10;
        auto* label = new QLabel(QString::number(day), page);
        label->setAlignment(Qt::AlignCenter);
        // Every day 1 to 31 is in kDays, so the index is never -1 here.
        const int index = BoxOfDay(day);
        auto* b = new QCheckBox(page);
        // The box is named and stored by its box index, not by day: day 13 becomes chkPT(19).
        b->setObjectName(QStringLiteral("chkPT(%1)").arg(index));
        chkPT[size_t(index)] = b;
        days->addWidget(label, row, col, Qt::AlignHCenter);
        // The label goes on the even row and its box on the row below, so day 13 lands at rows 2
        // and 3, column 2.
        days->addWidget(b, row + 1, col, Qt::AlignHCenter);
    }

    auto* dates = new QGroupBox(page);
    dates->setObjectName(QStringLiteral("fraDates"));
    txtAlertDate = new platform::ui::DateBox(dates);
    txtAlertDate->setObjectName(QStringLiteral("txtAlertDate"));
    txtDueDate = new platform::ui::DateBox(dates);
    txtDueDate->setObjectName(QStringLiteral("txtDueDate"));
    auto* dateLayout = new QGridLayout(dates);
    int r = 0;
    // Both date boxes get the same format and popup; r puts Alert Date on grid row 0 and Due Date
    // on row 1.
    for (auto [caption, edit] : {std::pair{QStringLiteral("Alert Date"), txtAlertDate},
                                 std::pair{QStringLiteral("Due Date"), txtDueDate}}) {
        edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        edit->setCalendarPopup(true);
        dateLayout->addWidget(new QLabel(caption, dates), r, 0);
        dateLayout->addWidget(edit, r, 1);
        ++r;
    }

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(days);
    layout->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addStretch(1);
    lower->addWidget(dates);
    layout->addLayout(lower);
}

void frmGym::LoadDefaults(his::db::Connection& conn)
{
    // Both dates start at the server's date, whatever the workstation's clock says.
    const QDate today = conn.serverNow().date();
    txtAlertDate->setDate(today);
    txtDueDate->setDate(today);
}

his::db::ListStatement frmGym::SearchPatientRequests(const QString& text)
{
    return cr::ChecklistRequests(cr::ChecklistSearch::Gym, text);
}

void frmGym::LoadSavedResult(his::db::Connection& conn, const PickedRequest& request)
{
    // Replaces whatever an earlier read left. When no sheet is stored, the ticks on screen stay as
    // they were, and the dates are not touched here.
    m_read = cr::StoredGym(conn, request.RequestNum);
    if (m_read)
        ApplyResultFlags(m_read->Gym);
}

void frmGym::StoreResult(his::db::Connection& conn, const PickedRequest& request, const QString& flags,
                         const QString& user)
{
    // m_read is the sheet from the latest read, or empty when none was stored; it goes to the
    // procedure alongside the dates typed now.
    cr::spPT_SaveGym(conn, request.HospNum, request.IdNum, request.RequestNum, flags, user, txtAlertDate->date(),
                     txtDueDate->date(), m_read);
}

QString frmGym::sheetWords(const QString& flags, const QDate& alert, const QDate& due) const
{
    // An invalid date prints as nothing, so the line then reads "Alert date: , due date: ..." with
    // the other date in MM/dd/yyyy.
    const auto day = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); };
    return ChecklistResultForm::TypedResultWords(flags)
           + QStringLiteral("\nAlert date: %1, due date: %2").arg(day(alert), day(due));
}

QString frmGym::StoredResultWords(his::db::Connection& conn, const PickedRequest& request)
{
    // Reads afresh and overwrites m_read, so a later StoreResult or ShowStoredResult works from
    // this read.
    m_read = cr::StoredGym(conn, request.RequestNum);
    return m_read ? sheetWords(m_read->Gym, m_read->AlertDate, m_read->DueDate) : QString();
}

QString frmGym::TypedResultWords(const QString& flags) const
{
    return sheetWords(flags, txtAlertDate->date(), txtDueDate->date());
}

void frmGym::ShowStoredResult()
{
    // With no stored sheet, the flags are applied from an empty string, and ShowStoredDates then
    // leaves both dates untouched.
    ApplyResultFlags(m_read ? m_read->Gym : QString());
    ShowStoredDates();
}

void frmGym::ShowStoredDates()
{
    // A date that is absent or invalid in the stored sheet keeps what the box already shows, such
    // as the server date from LoadDefaults.
    if (m_read && m_read->AlertDate.isValid())
        txtAlertDate->setDate(m_read->AlertDate);
    if (m_read && m_read->DueDate.isValid())
        txtDueDate->setDate(m_read->DueDate);
}

frmGym_Inquiry::frmGym_Inquiry(QWidget* parent, shared::WindowRegistry& registry)
    : frmGym(QStringLiteral("frmGym_Inquiry"), registry, parent)
{
}

his::db::ListStatement frmGym_Inquiry::SearchPatientRequests(const QString& text)
{
    return cr::ChecklistRequests(cr::ChecklistSearch::GymInquiry, text);
}

void frmGym_Inquiry::LoadSavedResult(his::db::Connection& conn, const PickedRequest& request)
{
    frmGym::LoadSavedResult(conn, request);
    // The stored dates, from the same read the save compares with (the
    // picker's row may be older).
    ShowStoredDates();
}

} // namespace results
