// The patient list's search boxes take what their columns hold.
#include "app/frmSearch.h"

#include <QLineEdit>
#include <gtest/gtest.h>

TEST(PatientListBoxes, TakeWhatTheirColumnsHold)
{
    app::frmSearch w;
    EXPECT_EQ(w.txtSearch[0]->maxLength(), 40);  // patient_data.tbmaster.LastName
    EXPECT_EQ(w.txtSearch[1]->maxLength(), 10);  // patient_data.tbmaster.HospNum
    EXPECT_EQ(w.txtSearch[2]->maxLength(), 12);  // patient_data.tbPatient.IdNum
}
