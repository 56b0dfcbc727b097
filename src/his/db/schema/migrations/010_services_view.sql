-- The services the hospital rendered and was charged or paid for, as the department's reports count
-- them: every line of the charge ledger (charges and their reversals) and every line of a cash
-- assessment that carries its official receipt and is not revoked. An unpaid or revoked assessment
-- is no service of the hospital's books.
--
-- An assessment line stands in the ledger's columns: the assessment number as the slip, its row
-- reference as the request, the digits of the row reference as the line's number (so its lines keep
-- their order), the assessment date as the posting date, the assessing department as the posting
-- department. Its patient type follows the patient's number: an admission number (all digits) is an
-- in-patient ("I"), a visit or a walk-in an out-patient ("O"). The two columns only an assessment
-- fills come last: its official receipt and its therapist.
--
-- A view in a SQLite file reads only that file's tables, so the view stays inside BILLING.
CREATE VIEW billing.vwServices AS
SELECT L.ChargeID AS ChargeID, L.ChargeSlip AS ChargeSlip, L.RequestNum AS RequestNum, L.HospNum AS HospNum,
       L.IdNum AS IdNum, L.PatientType AS PatientType, L.PostingDept AS PostingDept, L.RevenueID AS RevenueID,
       L.ItemID AS ItemID, L.Description AS Description, L.Quantity AS Quantity, L.Amount AS Amount,
       L.TransDate AS TransDate, L.RoomID AS RoomID, L.DoctorID AS DoctorID, L.DoctorName AS DoctorName,
       L.UserID AS UserID, L.ReversalOf AS ReversalOf,
       CAST(NULL AS VARCHAR(20)) AS ORNumber, CAST(NULL AS VARCHAR(160)) AS Therapist
  FROM billing.tbBillCharges L
UNION ALL
SELECT CASE WHEN LENGTH(C.assessnum) BETWEEN 3 AND 20 AND LTRIM(SUBSTR(C.assessnum, 3), '0123456789') = ''
            THEN CAST(SUBSTR(C.assessnum, 3) AS BIGINT) END,
       C.AssessmentNum, C.assessnum, C.HospNum, C.IdNum,
       CASE WHEN C.IdNum <> '' AND LTRIM(C.IdNum, '0123456789') = '' THEN 'I' ELSE 'O' END,
       C.DeptCode, C.RevenueID, C.ItemID, C.Description, C.Quantity, C.Amount,
       C.TransDate, NULL, C.DoctorID, NULL, C.UserID, NULL,
       C.ORNumber, C.Therapist
  FROM billing.tbcashassessment C
 WHERE TRIM(COALESCE(C.ORNumber, '')) <> '' AND C.RevokedAt IS NULL;
