#pragma once
// The code-search component: finds one item of a build-file list by code or
// name and lets the user pick it from a pick list. The program keeps two
// instances (objCodeSearch, objCodeSearch2); a caller reads the kind's
// record from the instance it searched on, right after SearchListing.
#include "his/db/Decimal.h"
#include "his/db/procedures/build_file/PTExam.h"
#include "platform/data/RowSet.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace his::db { class Connection; }

namespace his::components {

struct AddressItem {
    QString ResultCode, Town, Province;
};
struct DoctorItem {
    QString ResultCode, LastName, FirstName, MiddleName;
};
struct CivilStatusItem {
    QString ResultCode, CivilStatus;
};
struct LABExamItem {
    QString ResultCode, LabExam, LabSectionID;
};
// The ten room-class rates "A" to "J" of a priced item, and its price mode.
struct RatedItem {
    db::Money RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH, RateI, RateJ;
    QString Fixrate;  // "N": an open price; anything else: fixed
    // The rate of a room-class letter "A".."J"; zero for any other.
    db::Money rate(const QString& roomClass) const;
};
struct OtherRevenueItem : RatedItem {
    QString ResultCode, OtherRevenue;
};
// A PT exam comes with the rest of its build-file row that pricing reads,
// so the exam found is never read again.
struct PTExamItem : RatedItem {
    QString ResultCode, PTExam;
    db::build_file::PTExamBuildRates BuildRates;
    bool Restricted = false;  // only the cash assessment may charge it
};
struct XRayExamItem {
    QString ResultCode, XrayExam;
};

class CodeSearch {
public:
    // The lists SearchListing knows, by their kind number.
    enum Kind {
        Address = 0,       // towns and provinces
        Doctor = 1,        // active doctors
        CivilStatus = 13,  // civil statuses
        LABExam = 18,      // active laboratory exams
        OtherRevenue = 21, // active items of the department OtherSectionID
        PTExam = 23,       // active PT procedures
        XRayExam = 29      // active x-ray exams
    };

    explicit CodeSearch(db::Connection* connection = nullptr);

    // True: a typed text that matches exactly one item by the start of its
    // code or name takes it at once. False (the start): such a text shows
    // the pick list for the user to confirm. An exact code is always taken.
    bool SearchMode = false;
    // The department whose items kind 21 lists.
    QString OtherSectionID;
    // The database server's name, shown in the pick list's status line.
    QString MTS_Server;
    // The hospital's name, in the pick list's title.
    QString CompanyName;

    db::Connection* connection() const { return m_connection; }
    void setConnection(db::Connection* connection) { m_connection = connection; }
    // Empties every record.
    void Initialize_Classes();

    // Finds an item of `kind` by `text`: "" browses the whole list; an exact
    // code is taken; otherwise the items whose code or name starts with the
    // text are offered (see SearchMode). True: the kind's record holds the
    // item. False: nothing chosen (no match, the list cancelled, an unknown
    // kind); the kind's record is empty.
    bool SearchListing(const QString& text, int kind);

    AddressItem AddressRecord;
    DoctorItem DoctorRecord;
    CivilStatusItem CivilStatusRecord;
    LABExamItem LABExamRecord;
    OtherRevenueItem OtherRevenueRecord;
    PTExamItem PTExamRecord;
    XRayExamItem XRayExamRecord;

    // The parent of the pick list (the active window when unset).
    void setParentWidget(QWidget* parent) { m_parent = parent; }

private:
    // Rows of the kind whose code equals `exact` (when set), or whose code
    // or name starts with `prefix` (when set); all rows otherwise.
    platform::RowSet rows(int kind, const std::optional<QString>& exact, const std::optional<QString>& prefix);
    // Shows the pick list; the chosen row, or -1.
    int pick(int kind, const platform::RowSet& rows, const QString& typed);
    void clearRecord(int kind);
    void fillRecord(int kind, const platform::RowSet& rows, int row);

    db::Connection* m_connection = nullptr;
    QWidget* m_parent = nullptr;
};

} // namespace his::components
