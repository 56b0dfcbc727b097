-- Indexes in the order and collation the queries ask for. PostgreSQL compares names and codes
-- in byte order (COLLATE "C", SQLite's own order), so the indexes that serve a prefix search
-- or a list in name order are in that collation too (on SQLite the collation is left out).

-- The patient list: last name upper-cased, first and middle name, then the patient, so the
-- list comes in the order it shows and stops at its 1000th row. HospNum is kept so the walk
-- reaches the patient's admissions without reading the patient row.
DROP INDEX patient_data.ix_tbmaster_upper_lastname;
CREATE INDEX ix_tbmaster_listorder ON patient_data.tbmaster
    ((UPPER(LastName)) COLLATE "C", FirstName COLLATE "C", (COALESCE(MiddleName, '')) COLLATE "C", HospNum);
-- A patient's admissions and visits newest first, with what the list tests (discharged,
-- billed), so the test needs no row of its own.
CREATE INDEX ix_tbpatient_listorder ON patient_data.tbPatient (HospNum, AdmDate DESC, IdNum, DcrDate, BillingDate);
CREATE INDEX ix_tboutpatient_listorder ON patient_data.tbOutPatient (HospNum, AdmDate DESC, IdNum, DcrDate, BillingDate);

-- Today's charges of an item: the patient's charges of the day, and whether one was reversed.
CREATE INDEX ix_tbbillcharges_reversalof ON billing.tbBillCharges (ReversalOf) WHERE ReversalOf IS NOT NULL;

-- The polls. Pending ward requests of the department by their upper-cased number.
CREATE INDEX ix_tbnursecommunicationfile_pending ON station.tbNurseCommunicationFile
    ((UPPER(RequestNum)) COLLATE "C") WHERE RecordStatus = '' AND IsCash = 0;
-- Discharge notices not cleared yet (the few among years of cleared ones), and an admission's
-- notices by date.
CREATE INDEX ix_tbnursedischargenotice_uncleared ON station.tbNurseDischargeNotice (IdNum, noticedate, NoticeID)
    WHERE PTClearDate IS NULL;
DROP INDEX station.ix_tbnursedischargenotice_idnum;
CREATE INDEX ix_tbnursedischargenotice_idnum_noticedate ON station.tbNurseDischargeNotice (IdNum, noticedate, NoticeID);
-- Package lines of the department whose slip is not printed.
CREATE INDEX ix_tbnurselogbook_unprinted_packages ON station.tbNurseLogBook (Packageid)
    WHERE RevenueID = 'PT' AND RecordStatus = 'X' AND RequestPrintDate IS NULL AND Packageid <> '';
-- Gym sheets by due date with their alert date.
DROP INDEX clinical_area.ix_tbpt_gym_duedate;
CREATE INDEX ix_tbpt_gym_duedate_alertdate ON clinical_area.tbPT_Gym (DueDate, AlertDate);
