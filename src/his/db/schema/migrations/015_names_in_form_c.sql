-- The patient lists search and order a last name in Unicode's normalisation form C, whatever
-- form it was stored in (a name stored with E and a combining acute is found by É and sorts beside
-- it): the name index holds the last name so. The stored names are left as they are.
DROP INDEX patient_data.ix_tbmaster_listorder;
CREATE INDEX ix_tbmaster_listorder ON patient_data.tbmaster
    ((UPPER("normalize"(LastName, 'NFC'))) COLLATE "C", FirstName COLLATE "C", (COALESCE(MiddleName, '')) COLLATE "C", HospNum)
    INCLUDE (LastName, MiddleName);
