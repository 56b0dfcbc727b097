-- The gym alert list (polled every 200 ms at one client site): the sheets whose due date has not
-- passed and whose alert date has come, read from the index alone in due-date order.
CREATE INDEX ix_tbpt_gym_alerts ON clinical_area.tbPT_Gym (DueDate, AlertDate, RequestNum, HospNum, IdNum);
