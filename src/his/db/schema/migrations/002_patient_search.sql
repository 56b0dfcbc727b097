-- The patient list searches as the user types: by last name (upper-cased, as typed text is),
-- and, with no text, the patients not yet discharged or lately billed.
CREATE INDEX ix_tbmaster_upper_lastname ON patient_data.tbmaster (UPPER(LastName), FirstName);
CREATE INDEX ix_tbpatient_dcrdate ON patient_data.tbPatient (DcrDate);
CREATE INDEX ix_tboutpatient_dcrdate ON patient_data.tbOutPatient (DcrDate);
CREATE INDEX ix_tboutpatient_billingdate ON patient_data.tbOutPatient (BillingDate);
