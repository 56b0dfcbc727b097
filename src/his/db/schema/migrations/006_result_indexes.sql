-- The results of other departments are read by admission or visit: the heart-station list in
-- the order it shows, and the laboratory list of a patient.
CREATE INDEX ix_tbheartstationresult_idnum ON station.tbHeartStationResult (IdNum, TransDate);
CREATE INDEX ix_tblabresult_idnum ON laboratory.tbLabResult (IdNum, RESULTDATE);
