// Boxes of the administration windows take what their columns hold.
#include "admin/frmDiagnosisSettings.h"
#include "admin/frmProgSettings.h"
#include "admin/frmTechnicianSettings.h"
#include "admin/frmTrails.h"
#include "admin/frmUserLogs.h"
#include "admin/frmUserRights.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// The windows are built with no database fixture and never shown. Each box's maxLength is compared
// with the width of the column named in the trailing comment.
TEST(AdminWindowBoxes, TakeWhatTheirColumnsHold)
{
    admin::frmUserRights rights;
    EXPECT_EQ(rights.txtEmployeeID->maxLength(), 10);  // tbPT_UserRights.EmployeeID
    admin::frmTrails trails;
    EXPECT_EQ(trails.txtUserID->maxLength(), 10);  // tbPT_AuditTrail.EmployeeID
    admin::frmUserLogs logs;
    EXPECT_EQ(logs.txtSearch->maxLength(), 10);  // tbPT_UserLogin.EmployeeID
    admin::frmProgSettings access;
    EXPECT_EQ(access.txtDescription->maxLength(), 120);  // tbPT_UserSettings.Description
    EXPECT_EQ(access.txtSearchText->maxLength(), 120);
    admin::frmTechnicianSettings therapists;
    // The three name boxes share one limit, and the streamed object name tells which box failed.
    for (QLineEdit* name : {therapists.txtLastName, therapists.txtFirstName, therapists.txtMiddleName})
        EXPECT_EQ(name->maxLength(), 40) << name->objectName().toStdString();  // tbcoPTTechnician
    EXPECT_EQ(therapists.txtTitle->maxLength(), 20);
    // The search box takes as much as the name columns it looks through.
    EXPECT_EQ(therapists.txtSearch->maxLength(), 40);
    admin::frmDiagnosisSettings diagnoses;
    EXPECT_EQ(diagnoses.txtDiagnosis->maxLength(), 120);  // tbcoPTDiagnosis.Diagnosis
    EXPECT_EQ(diagnoses.txtSearch->maxLength(), 120);
}
