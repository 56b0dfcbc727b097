#pragma once
// PatientChartContext: everything an opener hands to the chart window
// (frmFinal), taken in one piece when the window is made. The window shows
// and charges only this patient: its header boxes and the charge context it
// hands its charge-entry panel come from the one object, so a window can
// never show one patient while charging another, nor charge the patient of
// another window.
#include <QString>
#include <QStringList>

namespace charging::chart {

struct PatientChartContext {
    // The page the window opens on, by opener.
    enum class StartPage {
        PostCharges,          // the patient list's double-click or "Post Charges" link
        ViewResults,          // "View Results": outer page 0
        ViewClinicalResults,  // "View Clinical Results": outer page 1
        Procedure,            // a procedure link: inner page procedureIndex
        PendingRequest        // the pending-request list: "Post Charges"
    };

    QString HospNum;
    QString IdNum;
    QString PatientType;   // "I", "O" or "W"
    QString RoomClass;
    QString RoomID;
    QString AdmissionDate;
    QString DischargeDate;
    QString PatientsAccount;  // the account the patient list found (company look-up)
    bool RequestMode = false;
    bool OpenedFromRequestList = false;
    StartPage Start = StartPage::PostCharges;
    int ProcedureIndex = 0;
    // The ward requests whose lines a request-mode window was given; its
    // save posts them only while they are still pending.
    QStringList RequestNums;

    // The values a patient list (or the pending-request list) has just set;
    // the "Post Charges" start, not on the request-list road (the request
    // list sets both for the chart it opens).
    static PatientChartContext FromValues();

    // An ID whose last character is "B" is an out-patient visit; any
    // other (also "b") an admission.
    bool IsVisit() const;

    bool operator==(const PatientChartContext&) const = default;
};

} // namespace charging::chart
