-- The patient list reads each patient's name from the name index alone: the index carries the
-- last and middle names as stored (the list shows them as they are, not upper-cased). On SQLite
-- the carried columns close the key, which covers the same reads.
DROP INDEX patient_data.ix_tbmaster_listorder;
CREATE INDEX ix_tbmaster_listorder ON patient_data.tbmaster
    ((UPPER(LastName)) COLLATE "C", FirstName COLLATE "C", (COALESCE(MiddleName, '')) COLLATE "C", HospNum)
    INCLUDE (LastName, MiddleName);
