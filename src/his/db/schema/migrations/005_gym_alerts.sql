-- The gym alert list reads the sheets whose due date has not passed and whose alert date has come,
-- in due-date order, from the index alone; the poll's question (is one due?) takes the same index.
-- It replaces the index of the two dates, which it begins with.
DROP INDEX clinical_area.ix_tbpt_gym_duedate_alertdate;
CREATE INDEX ix_tbpt_gym_alerts ON clinical_area.tbPT_Gym (DueDate, AlertDate, RequestNum, HospNum, IdNum);
