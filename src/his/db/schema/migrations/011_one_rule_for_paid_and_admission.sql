-- One rule for a paid assessment and one for an admission, written here once and read by every
-- report: billing.vwAssessments is every line of a cash assessment with the two rules applied,
-- and billing.vwServices (the department's services, migration 010) takes its assessment lines
-- from it.
--
-- The rules trim a text as the program does (QString::trimmed: `{blanks}` is every character
-- it takes off, tab, line breaks and no-break spaces included):
-- - paid: the official receipt, trimmed, is not empty. A receipt written as an empty or a blank
--   text is no receipt: ORNumber is then Null, and IsPaid 0 (1 when paid);
-- - admission: the patient's number, trimmed, is digits only (his::db::IsAdmissionNumber), its
--   PatientType "I"; a visit's or a walk-in's is "O". IdNum is the number trimmed, so the same
--   admission is one patient whether or not its number was written with blanks around it.
-- Revoked lines are here too (RevokedAt set): a report that counts services leaves them out.
--
-- In billing.vwServices an assessment line's ChargeID is its row reference's number ("AS" + n,
-- as the program writes every reference) less 10^18: negative, so that no line of the ledger
-- (numbered from 1) has it, and in the order of the references, so that an assessment's lines
-- keep their order.
--
-- A view in a SQLite file reads only that file's views and tables, so both stay inside BILLING.
DROP VIEW billing.vwServices;

CREATE VIEW billing.vwAssessments AS
SELECT T.assessnum AS assessnum, T.AssessmentNum AS AssessmentNum, T.Id AS IdNum, T.HospNum AS HospNum,
       T.PatientName AS PatientName, T.RevenueID AS RevenueID, T.ItemID AS ItemID, T.Description AS Description,
       T.Quantity AS Quantity, T.Amount AS Amount, T.DoctorID AS DoctorID, T.DeptCode AS DeptCode,
       T.Therapist AS Therapist, T.Remarks AS Remarks, T.UserID AS UserID, T.TransDate AS TransDate,
       NULLIF(T.Receipt, '') AS ORNumber,
       CASE WHEN T.Receipt <> '' THEN 1 ELSE 0 END AS IsPaid,
       CASE WHEN T.Id <> '' AND LTRIM(T.Id, '0123456789') = '' THEN 'I' ELSE 'O' END AS PatientType,
       T.RevokedBy AS RevokedBy, T.RevokedAt AS RevokedAt
  FROM (SELECT C.assessnum AS assessnum, C.AssessmentNum AS AssessmentNum, C.HospNum AS HospNum,
               C.PatientName AS PatientName, C.RevenueID AS RevenueID, C.ItemID AS ItemID,
               C.Description AS Description, C.Quantity AS Quantity, C.Amount AS Amount, C.DoctorID AS DoctorID,
               C.DeptCode AS DeptCode, C.Therapist AS Therapist, C.Remarks AS Remarks, C.UserID AS UserID,
               C.TransDate AS TransDate, C.RevokedBy AS RevokedBy, C.RevokedAt AS RevokedAt,
               LTRIM(RTRIM(C.IdNum, {blanks}), {blanks}) AS Id,
               LTRIM(RTRIM(C.ORNumber, {blanks}), {blanks}) AS Receipt
          FROM billing.tbcashassessment C) T;

CREATE VIEW billing.vwServices AS
SELECT L.ChargeID AS ChargeID, L.ChargeSlip AS ChargeSlip, L.RequestNum AS RequestNum, L.HospNum AS HospNum,
       L.IdNum AS IdNum, L.PatientType AS PatientType, L.PostingDept AS PostingDept, L.RevenueID AS RevenueID,
       L.ItemID AS ItemID, L.Description AS Description, L.Quantity AS Quantity, L.Amount AS Amount,
       L.TransDate AS TransDate, L.RoomID AS RoomID, L.DoctorID AS DoctorID, L.DoctorName AS DoctorName,
       L.UserID AS UserID, L.ReversalOf AS ReversalOf,
       CAST(NULL AS VARCHAR(20)) AS ORNumber, CAST(NULL AS VARCHAR(160)) AS Therapist
  FROM billing.tbBillCharges L
UNION ALL
SELECT CASE WHEN LENGTH(A.assessnum) BETWEEN 3 AND 20 AND LTRIM(SUBSTR(A.assessnum, 3), '0123456789') = ''
            THEN CAST(SUBSTR(A.assessnum, 3) AS BIGINT) - 1000000000000000000 END,
       A.AssessmentNum, A.assessnum, A.HospNum, A.IdNum, A.PatientType,
       A.DeptCode, A.RevenueID, A.ItemID, A.Description, A.Quantity, A.Amount,
       A.TransDate, NULL, A.DoctorID, NULL, A.UserID, NULL,
       A.ORNumber, A.Therapist
  FROM billing.vwAssessments A
 WHERE A.IsPaid = 1 AND A.RevokedAt IS NULL;
