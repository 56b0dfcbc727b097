-- The schema version this database was built to, and when each step ran.
CREATE TABLE clinical_area.tbSchemaVersion (
  Version INTEGER NOT NULL PRIMARY KEY,
  AppliedAt TIMESTAMP NOT NULL
);
