// Boxes of the shared windows that reach a column take what it holds.
#include "shared/history/frmPtHistory.h"
#include "shared/validation/frmTransaction_UserValidation.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(SharedWindowBoxes, TakeWhatTheirColumnsHold)
{
    shared::frmTransaction_UserValidation validation;
    EXPECT_EQ(validation.txtUserID->maxLength(), 10);  // password.tbpasswordmain.employeeid
    shared::frmPtHistory history;
    EXPECT_EQ(history.txtAdmNum->maxLength(), 12);  // patient_data.tbPatient.IdNum
}
