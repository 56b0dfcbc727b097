-- The lists that grow with the hospital are read a page at a time in the order they show
-- (his/db/ListPages.h): each has an index in that order, so a page reads its own rows and no
-- more, wherever it starts.

-- The department's requests newest first: Result Entry, the PT patient list, the result inquiry.
CREATE INDEX ix_tbptlogbook_revenue_transdate ON clinical_area.tbptlogbook (RevenueID, TransDate, requestnum);

-- The gym sheets due, by due date and then request, with what the list tests and shows; the
-- poll's question (is one due?) takes the same index. It replaces the index of the due and the
-- alert date, which the list's order could not follow.
DROP INDEX clinical_area.ix_tbpt_gym_alerts;
CREATE INDEX ix_tbpt_gym_due ON clinical_area.tbPT_Gym (DueDate, RequestNum, AlertDate, HospNum, IdNum);

-- An employee's logins newest first (the user-logs viewer's search, and the employees who
-- logged in, each found once along it).
CREATE INDEX ix_tbpt_userlogin_employeeid_logsequence ON clinical_area.tbPT_UserLogin (EmployeeID, logsequence);

-- The department's audit trail of a period by date, oldest or newest first. It replaces the
-- index of the department and the date, which it begins with.
DROP INDEX clinical_area.ix_tbpt_audittrail_deptcode_transdate;
CREATE INDEX ix_tbpt_audittrail_deptcode_transdate_auditid ON clinical_area.tbPT_AuditTrail (DeptCode, TRANSDATE, AuditID);

-- A period's cash assessments newest first, then by number. It replaces the index of the date,
-- which it begins with.
DROP INDEX billing.ix_tbcashassessment_transdate;
CREATE INDEX ix_tbcashassessment_status_order ON billing.tbcashassessment (TransDate DESC, AssessmentNum, assessnum);
