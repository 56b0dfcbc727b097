#pragma once
// TreatmentSheetForm: what the two monthly treatment sheets share. A sheet
// takes the admission or visit its opener hands it, shows that patient's
// header, and records the items used on one treatment date as a
// ResultFlagString ("&New", tick, "&Save"), sent with the chosen month;
// "&Preview" shows the patient's sheet for the month. A sheet never reads
// saved ticks back: each opening starts from cleared boxes and each save
// records one date, replacing what that date held.
//
// A save replaces a date's ticks only as the sheet found them when it
// opened (it reads every stored date then, and shows none): ticks another
// workstation saved for that date since then are replaced when the user
// chooses to, and are otherwise shown in the boxes.
//
// The save stores under the patient the sheet loaded (the header is locked)
// and refuses, with a message, when no patient was found or the treatment
// date is after today or before the patient was born. A date outside the
// chosen month is sent as it stands; the save procedure keeps it under its
// own month. The success message follows the commit, and a failure keeps the
// window and its ticks.
#include "his/db/SaveChecks.h"
#include "his/db/procedures/clinical_area/TreatmentSheets.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace his::db { class Connection; }

namespace results {

// The month arithmetic of the sheets, from the month picker's date.
struct SheetMonth {
    static QDate first(const QDate& picker);
    // The first day plus one month, minus one day.
    static QDate last(const QDate& picker);
    // The first day of the month written month first: "MM/01/yyyy".
    static QString reportText(const QDate& picker);
};

class TreatmentSheetForm : public QDialog {
    Q_OBJECT
public:
    ~TreatmentSheetForm() override;

    // The admission or visit number of the patient; set before the sheet shows.
    void setIdNum(const QString& idNum) { m_idNum = idNum; }
    QString idNum() const { return m_idNum; }

    // --- controls
    QGroupBox* fraPatient;
    QLineEdit* txtPatient;
    QLineEdit* txtHospnum;
    QLineEdit* txtIdnum;
    QLineEdit* txtBDate;
    QLineEdit* txtAge;
    QLineEdit* txtSex;
    QDateEdit* dtStart;          // "Month :"
    QDateEdit* dtTreatmentDate;  // "Date :"
    QTabWidget* sstbResult;
    std::vector<QCheckBox*> chkResult;
    QPushButton* cmdNew;
    QPushButton* cmdSave;
    QPushButton* cmdPreview;
    QPushButton* cmdClose;

    // The load; runs once, when the sheet first shows.
    void Form_Load();
    bool loaded() const { return m_loaded; }
    // Whether the header found the patient.
    bool patientFound() const { return m_found; }
    // The boxes' states as they are stored.
    QString ResultFlags() const;

public slots:
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdPreview_Click();
    virtual void cmdClose_Click();

protected:
    struct Design {
        QString name;
        QString caption;
        QString frameCaption;
        QString pageCaption;
        QString reportFile;
        his::db::clinical_area::TreatmentSheetKind sheet;
    };
    TreatmentSheetForm(const Design& design, QWidget* parent);

    // The page the member lays its boxes on, and the layout below the
    // pickers where it may add its own boxes.
    QWidget* resultPage() const { return m_page; }
    QVBoxLayout* extraArea() const { return m_extra; }

    // --- what the members do differently
    virtual void LoadDetails(his::db::Connection& conn);
    virtual void EnableEntry();
    // What the member's save depends on, checked inside its transaction
    // before anything is written (his/db/SaveChecks.h).
    virtual his::db::SaveChecks SaveChecks() const;
    // The sheet's statements, inside the save's transaction; `ticksAsRead`:
    // the date's ticks as the sheet read them (none stored: empty).
    virtual void StoreSheet(his::db::Connection& conn, const QString& hospNum, const QString& idNum,
                            const QDate& treatmentDate, const QDate& first, const QDate& last,
                            const QString& employee, const QString& flags,
                            const std::optional<QString>& ticksAsRead) = 0;
    // What a member stores beside the ticks, after a save met a change made
    // elsewhere: read as stored now (kept as what the next save stores
    // over), in words as stored and as typed, and shown in the window.
    virtual void ReadStoredDetails(his::db::Connection& conn);
    virtual QString StoredDetailsWords() const;
    virtual QString TypedDetailsWords() const;
    virtual void ShowStoredDetails();
    // The report's values after the hospital's name and address.
    virtual QVariantList ReportValues(const QString& monthText) const = 0;

    void showEvent(QShowEvent* event) override;

private:
    Design m_design;
    QString m_idNum;
    QString m_hospNum;  // of the loaded patient
    bool m_found = false;
    bool m_loaded = false;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_extra = nullptr;
    // The stored dates and their ticks, as the sheet read them.
    std::map<QDate, QString> m_ticksRead;
};

} // namespace results
