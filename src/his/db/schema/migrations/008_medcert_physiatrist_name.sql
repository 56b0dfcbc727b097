-- A certificate keeps the physiatrist's name as the window showed it: a physiatrist not in the
-- doctors' build file is typed by hand and stored under the code '0', as the treatment sheets
-- store one. Certificates stored before have no name here; they print the build file's name.
ALTER TABLE clinical_area.tbPTMedCert ADD COLUMN PhysiatristName VARCHAR(120);
