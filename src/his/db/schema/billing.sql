-- BILLING: owned by billing. The charge ledger of patient accounts, the assessment counters,
-- cash assessment lines and the receivable summary of billed accounts.

-- The charge ledger: every posted charge and reversal of a patient account.
-- TransType D charge, C reversal (negative Quantity and Amount, ReversalOf names the charge).
-- Source: D direct, R ward request, L late charge, A cash communication, P package.
CREATE TABLE billing.tbBillCharges (
    ChargeID    BIGINT        NOT NULL,
    HospNum     VARCHAR(10)   NOT NULL,
    IdNum       VARCHAR(12)   NOT NULL,
    PatientType VARCHAR(1)    NOT NULL,
    RevenueID   VARCHAR(4)    NOT NULL,
    ItemID      VARCHAR(20)   NOT NULL,
    Description VARCHAR(160),
    Quantity    NUMERIC(12,3) NOT NULL,
    Amount      NUMERIC(14,2) NOT NULL,
    TransType   VARCHAR(1)    NOT NULL,
    ChargeSlip  VARCHAR(20)   NOT NULL,
    RequestNum  VARCHAR(20),
    TransDate   TIMESTAMP     NOT NULL,
    UserID      VARCHAR(10)   NOT NULL,
    RoomID      VARCHAR(10),
    DoctorID    VARCHAR(10),
    DoctorName  VARCHAR(120),
    PostingDept VARCHAR(4)    NOT NULL DEFAULT 'PT',
    Source      VARCHAR(1)    NOT NULL,
    ARCode      VARCHAR(10),
    ReversalOf  BIGINT,
    PRIMARY KEY (ChargeID)
);
CREATE INDEX ix_tbbillcharges_idnum_itemid_chargeslip ON billing.tbBillCharges (IdNum, ItemID, ChargeSlip);
CREATE INDEX ix_tbbillcharges_chargeslip ON billing.tbBillCharges (ChargeSlip);
CREATE INDEX ix_tbbillcharges_hospnum_transdate ON billing.tbBillCharges (HospNum, TransDate);

-- Assessment counters, exactly one row. AssessmentNum holds the next assessment number,
-- REQUESTNUM the last row reference given.
CREATE TABLE billing.tbAssessmentNum (
    RowNo         SMALLINT NOT NULL DEFAULT 1 CHECK (RowNo = 1),
    AssessmentNum BIGINT   NOT NULL,
    REQUESTNUM    BIGINT   NOT NULL,
    PRIMARY KEY (RowNo)
);

-- Cash assessment lines, one per grid row (assessnum AS and a number).
-- An assessment is revoked when RevokedAt is set and paid when ORNumber is set.
CREATE TABLE billing.tbcashassessment (
    assessnum     VARCHAR(20)   NOT NULL,
    AssessmentNum VARCHAR(20)   NOT NULL,
    IdNum         VARCHAR(12),
    HospNum       VARCHAR(10),
    PatientName   VARCHAR(160),
    RevenueID     VARCHAR(4),
    ItemID        VARCHAR(20),
    Description   VARCHAR(160),
    Quantity      NUMERIC(12,3) NOT NULL,
    Amount        NUMERIC(14,2) NOT NULL,
    DoctorID      VARCHAR(10),
    DeptCode      VARCHAR(4)    NOT NULL DEFAULT 'PT',
    Therapist     VARCHAR(160),
    Remarks       TEXT,
    UserID        VARCHAR(10)   NOT NULL,
    TransDate     TIMESTAMP     NOT NULL,
    ORNumber      VARCHAR(20),
    RevokedBy     VARCHAR(10),
    RevokedAt     TIMESTAMP,
    PRIMARY KEY (assessnum)
);
CREATE INDEX ix_tbcashassessment_assessmentnum ON billing.tbcashassessment (AssessmentNum);
CREATE INDEX ix_tbcashassessment_transdate ON billing.tbcashassessment (TransDate);

-- Receivable summary of a billed account (late charges posted after billing).
CREATE TABLE billing.tbReceivableOtherInfo (
    IdNum            VARCHAR(12)   NOT NULL,
    LateChargeCount  INTEGER       NOT NULL,
    LateChargeAmount NUMERIC(14,2) NOT NULL,
    Flag             VARCHAR(1),
    UpdatedAt        TIMESTAMP     NOT NULL,
    PRIMARY KEY (IdNum)
);

-- Counters of this schema: CHARGE. NextValue holds the next value to give.
CREATE TABLE billing.tbCounter (
    CounterName VARCHAR(30) NOT NULL PRIMARY KEY,
    NextValue   BIGINT      NOT NULL
);
