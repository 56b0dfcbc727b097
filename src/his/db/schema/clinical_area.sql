-- CLINICAL_AREA: tables owned by the Rehabilitation Medicine department.
-- Switches, users of this program (logins, audit trail, rights), the build files of the department
-- (diagnoses, therapists, management codes, note templates), the PT logbook and its counters,
-- slip print lines, and the results written by the department (rehab notes, progress, soft goods,
-- modalities, gym, treatment sheets, medical certificates, accepted referrals).
-- Surrogate keys come from tbCounter of this schema, never from the engine.

-- Switches of the department, exactly one row. A Null switch reads as off.
CREATE TABLE clinical_area.tbHospitalInfo (
    RowNo                           SMALLINT     NOT NULL CHECK (RowNo = 1),
    IsAllowValidate                 SMALLINT     CHECK (IsAllowValidate IN (0,1)),
    IsAllowBonzi                    SMALLINT     CHECK (IsAllowBonzi IN (0,1)),
    IsAllowDiagnosis                SMALLINT     CHECK (IsAllowDiagnosis IN (0,1)),
    IsDirectPrint                   SMALLINT     CHECK (IsDirectPrint IN (0,1)),
    IsOPDInpatientRate              SMALLINT     CHECK (IsOPDInpatientRate IN (0,1)),
    IsInterNationalRate             SMALLINT     CHECK (IsInterNationalRate IN (0,1)),
    isAllowERRate                   SMALLINT     CHECK (isAllowERRate IN (0,1)),
    isAllowICURate                  SMALLINT     CHECK (isAllowICURate IN (0,1)),
    IsAllowAssessmentRateG          SMALLINT     CHECK (IsAllowAssessmentRateG IN (0,1)),
    IsAllowHMORate                  SMALLINT     CHECK (IsAllowHMORate IN (0,1)),
    AllowToProcessFreeTypingRequest SMALLINT     CHECK (AllowToProcessFreeTypingRequest IN (0,1)),
    AllowHMOSocializedPricing       SMALLINT     CHECK (AllowHMOSocializedPricing IN (0,1)),
    IsAllowHMOPriceToAllPatients    SMALLINT     CHECK (IsAllowHMOPriceToAllPatients IN (0,1)),
    isAllowedPTSheet                SMALLINT     CHECK (isAllowedPTSheet IN (0,1)),
    isAllowPTResultEntryNew         SMALLINT     CHECK (isAllowPTResultEntryNew IN (0,1)),
    ActivatePNF                     SMALLINT     CHECK (ActivatePNF IN (0,1)),
    isForBIR                        SMALLINT     CHECK (isForBIR IN (0,1)),
    AllowHospitalASocializedPricing SMALLINT     CHECK (AllowHospitalASocializedPricing IN (0,1)),
    AllowZeroOnHand                 SMALLINT     CHECK (AllowZeroOnHand IN (0,1)),
    PasswordDeptCode                VARCHAR(4)   NOT NULL DEFAULT '24',
    PRIMARY KEY (RowNo)
);

-- One row per login of a user of this program. The open row of an employee is the newest one
-- (highest logsequence) whose LogOutDate is still Null.
CREATE TABLE clinical_area.tbPT_UserLogin (
    logsequence BIGINT       NOT NULL,
    EmployeeID  VARCHAR(10)  NOT NULL,
    LoginDate   TIMESTAMP    NOT NULL,
    LogOutDate  TIMESTAMP,
    Remarks     TEXT         NOT NULL DEFAULT '',
    Workstation VARCHAR(60),
    PRIMARY KEY (logsequence)
);
CREATE INDEX ix_tbpt_userlogin_employeeid_logoutdate ON clinical_area.tbPT_UserLogin (EmployeeID, LogOutDate);

-- The audit trail: one row per audited action (saves, cancellations, clearances, revokes).
CREATE TABLE clinical_area.tbPT_AuditTrail (
    AuditID    BIGINT       NOT NULL,
    TRANSDATE  TIMESTAMP    NOT NULL,
    DeptCode   VARCHAR(4)   NOT NULL,
    EmployeeID VARCHAR(10)  NOT NULL,
    Remarks    TEXT         NOT NULL,
    PRIMARY KEY (AuditID)
);
CREATE INDEX ix_tbpt_audittrail_deptcode_transdate ON clinical_area.tbPT_AuditTrail (DeptCode, TRANSDATE);
CREATE INDEX ix_tbpt_audittrail_employeeid_transdate ON clinical_area.tbPT_AuditTrail (EmployeeID, TRANSDATE);

-- The catalogue of rights, also the program-access catalogue. Status A active, I inactive.
CREATE TABLE clinical_area.tbPT_UserSettings (
    ItemID      VARCHAR(2)   NOT NULL,
    Description VARCHAR(120) NOT NULL,
    Status      VARCHAR(1)   NOT NULL DEFAULT 'A',
    PRIMARY KEY (ItemID)
);

-- Saved rights, one row per employee. EmployeeRights holds each right code preceded by a bar,
-- in list order, and is empty when the employee has no right.
CREATE TABLE clinical_area.tbPT_UserRights (
    EmployeeID     VARCHAR(10)  NOT NULL,
    EmployeeRights VARCHAR(120) NOT NULL DEFAULT '',
    UpdatedBy      VARCHAR(10),
    UpdatedAt      TIMESTAMP,
    PRIMARY KEY (EmployeeID)
);

-- The rights of one employee split into rows, refilled by the reader that needs them.
CREATE TABLE clinical_area.tbPT_DumpUserRights (
    EmployeeID VARCHAR(10) NOT NULL,
    RightsID   VARCHAR(2)  NOT NULL,
    PRIMARY KEY (EmployeeID, RightsID)
);

-- PT diagnoses. Code 00 is OTHERS (the free text is kept on the patient row).
-- Column order is read by position: Code, Diagnosis, Status.
CREATE TABLE clinical_area.tbcoPTDiagnosis (
    Code      VARCHAR(4)   NOT NULL,
    Diagnosis VARCHAR(120) NOT NULL,
    Status    VARCHAR(1)   NOT NULL DEFAULT 'A',
    PRIMARY KEY (Code)
);

-- Therapists. Column order is read by position by the settings grid.
CREATE TABLE clinical_area.tbcoPTTechnician (
    Code       VARCHAR(4)  NOT NULL,
    LastName   VARCHAR(40) NOT NULL,
    FirstName  VARCHAR(40) NOT NULL,
    MiddleName VARCHAR(40),
    Title      VARCHAR(20),
    Status     VARCHAR(1)  NOT NULL DEFAULT 'A',
    PRIMARY KEY (Code)
);

-- Management codes offered by the rehab notes (only Status A rows).
CREATE TABLE clinical_area.tbcoPTManagement (
    MgmtCode    VARCHAR(6)   NOT NULL,
    Description VARCHAR(120) NOT NULL,
    Status      VARCHAR(1)   NOT NULL DEFAULT 'A',
    PRIMARY KEY (MgmtCode)
);

-- The PT logbook: one row per PT request (a posted procedure, fee or stock line).
-- Source: D direct charge, R ward request, L late charge to a billed account, P package.
-- ResultStatus: empty posted and awaiting result, X posted from a ward request,
-- W result written, R charge cancelled. result is W once the last ordered treatment is stored.
CREATE TABLE clinical_area.tbptlogbook (
    requestnum     VARCHAR(20)    NOT NULL,
    refnum         VARCHAR(20)    NOT NULL,
    ptexamid       VARCHAR(20)    NOT NULL,
    RevenueID      VARCHAR(4)     NOT NULL,
    Description    VARCHAR(160),
    HospNum        VARCHAR(10)    NOT NULL,
    IdNum          VARCHAR(12)    NOT NULL,
    PatientType    VARCHAR(1)     NOT NULL,
    Quantity       NUMERIC(12,3)  NOT NULL,
    Amount         NUMERIC(14,2)  NOT NULL,
    TransDate      TIMESTAMP      NOT NULL,
    UserID         VARCHAR(10)    NOT NULL,
    DoctorID       VARCHAR(10),
    Therapist      VARCHAR(160),
    ReferringDocID VARCHAR(10),
    RoomID         VARCHAR(10),
    Source         VARCHAR(1)     NOT NULL,
    ResultStatus   VARCHAR(1)     NOT NULL DEFAULT '',
    result         VARCHAR(1)     NOT NULL DEFAULT '',
    ResultDate     TIMESTAMP,
    PRIMARY KEY (requestnum)
);
-- Not unique: two fee rows of one doctor may share a slip.
CREATE INDEX ix_tbptlogbook_refnum_ptexamid ON clinical_area.tbptlogbook (refnum, ptexamid);
CREATE INDEX ix_tbptlogbook_idnum_resultstatus ON clinical_area.tbptlogbook (IdNum, ResultStatus);

-- Charge-slip and PT-request counters, exactly one row. Both hold the next number to give.
CREATE TABLE clinical_area.tbPTChargeSlip (
    RowNo      SMALLINT NOT NULL CHECK (RowNo = 1),
    ChargeSlip BIGINT   NOT NULL,
    Labnum     BIGINT   NOT NULL,
    PRIMARY KEY (RowNo)
);

-- Tax-registration slip series, one row per department. IPDSlip numbers admitted patients,
-- OPDSlip out-patients and walk-ins. Printed as prefix plus the number zero-padded to SlipDigits.
CREATE TABLE clinical_area.tbChargeSlipSetUp (
    DepartmentCode VARCHAR(4)  NOT NULL,
    IPDSlip        BIGINT      NOT NULL,
    OPDSlip        BIGINT      NOT NULL,
    IPDPrefix      VARCHAR(10) NOT NULL DEFAULT 'PTI',
    OPDPrefix      VARCHAR(10) NOT NULL DEFAULT 'PTO',
    SlipDigits     SMALLINT    NOT NULL DEFAULT 8,
    PRIMARY KEY (DepartmentCode)
);

-- Print lines of a slip or assessment being printed, keyed by the slip so that workstations
-- preparing different slips never touch the lines of another slip.
CREATE TABLE clinical_area.tbPTChargePrint (
    ChargeSlip  VARCHAR(20)   NOT NULL,
    LineNo      INTEGER       NOT NULL,
    IdNum       VARCHAR(12),
    HospNum     VARCHAR(10),
    PatientName VARCHAR(160),
    ItemID      VARCHAR(20),
    Description VARCHAR(160),
    Quantity    NUMERIC(12,3),
    Amount      NUMERIC(14,2),
    TransDate   TIMESTAMP,
    UserID      VARCHAR(10),
    PRIMARY KEY (ChargeSlip, LineNo)
);

-- Note templates (Build Interpretation). Status Active or InActive.
CREATE TABLE clinical_area.tbPTNotes (
    Code           VARCHAR(4)   NOT NULL,
    Description    VARCHAR(120) NOT NULL,
    Interpretation TEXT,
    Status         VARCHAR(8)   NOT NULL DEFAULT 'Active',
    CreatedBy      VARCHAR(10),
    UpdatedBy      VARCHAR(10),
    CreatedAt      TIMESTAMP,
    UpdatedAt      TIMESTAMP,
    PRIMARY KEY (Code)
);

-- Medical-certificate counter, exactly one row. REQUESTNUM holds the last number given.
CREATE TABLE clinical_area.tbPTrequestnum (
    RowNo      SMALLINT NOT NULL CHECK (RowNo = 1),
    REQUESTNUM BIGINT   NOT NULL,
    PRIMARY KEY (RowNo)
);

-- Medical certificates. Texts are kept exactly as typed.
CREATE TABLE clinical_area.tbPTMedCert (
    requestnum  VARCHAR(20) NOT NULL,
    HospNum     VARCHAR(10),
    RESULTDATE  TIMESTAMP,
    Filenum     VARCHAR(20),
    Physiatrist VARCHAR(10),
    Underwent   TEXT,
    Followup    TEXT,
    result      TEXT,
    Diagnosis   TEXT,
    PT          TEXT,
    OT          TEXT,
    ST          TEXT,
    Certify     TEXT,
    Preparedby  VARCHAR(80),
    Position    VARCHAR(60),
    UserID      VARCHAR(10),
    SavedAt     TIMESTAMP,
    PRIMARY KEY (requestnum)
);

-- The rehab note of one PT request (RequestNum is the logbook requestnum).
CREATE TABLE clinical_area.tbPTRehabNotes (
    RequestNum        VARCHAR(20) NOT NULL,
    HospNum           VARCHAR(10) NOT NULL,
    IdNum             VARCHAR(12) NOT NULL,
    ItemID            VARCHAR(20) NOT NULL,
    RefNum            VARCHAR(20) NOT NULL,
    DoctorID          VARCHAR(10),
    TransDate         TIMESTAMP,
    InitialEvaluation TEXT,
    Progress          TEXT,
    Endorsement       TEXT,
    DischargeNote     TEXT,
    UserID            VARCHAR(10),
    SavedAt           TIMESTAMP   NOT NULL,
    PRIMARY KEY (RequestNum),
    UNIQUE (IdNum, RefNum, ItemID)
);

-- Management codes posted on a rehab note, at most ten (SeqNo 0 to 9 is the position).
CREATE TABLE clinical_area.tbPTRehabNoteMgmt (
    RequestNum VARCHAR(20) NOT NULL,
    SeqNo      SMALLINT    NOT NULL CHECK (SeqNo BETWEEN 0 AND 9),
    MgmtCode   VARCHAR(6)  NOT NULL,
    PRIMARY KEY (RequestNum, SeqNo)
);

-- Progress entries of an admission or visit.
CREATE TABLE clinical_area.tbPTProgress (
    ProgressID        BIGINT      NOT NULL,
    IdNum             VARCHAR(12) NOT NULL,
    ProgressDate      TIMESTAMP   NOT NULL,
    InitialEvaluation TEXT,
    Progress          TEXT,
    Endorsement       TEXT,
    UserID            VARCHAR(10),
    SavedAt           TIMESTAMP   NOT NULL,
    PRIMARY KEY (ProgressID)
);
CREATE INDEX ix_tbptprogress_idnum_progressdate ON clinical_area.tbPTProgress (IdNum, ProgressDate);

-- Soft-goods result of a request: one 0 or 1 followed by a bar per check box.
CREATE TABLE clinical_area.tbPT_SoftGoods (
    RequestNum VARCHAR(20)  NOT NULL,
    HospNum    VARCHAR(10),
    IdNum      VARCHAR(12),
    SoftGoods  VARCHAR(300) NOT NULL,
    UserID     VARCHAR(10),
    SavedAt    TIMESTAMP,
    PRIMARY KEY (RequestNum)
);

-- Modality treatments, one row per stored treatment. ResultID is the treatment number of a
-- request ordering more than one treatment, else empty.
CREATE TABLE clinical_area.tbPT_Modalities (
    TreatmentID BIGINT      NOT NULL,
    RequestNum  VARCHAR(20) NOT NULL,
    HospNum     VARCHAR(10),
    IdNum       VARCHAR(12) NOT NULL,
    Modalities  VARCHAR(80) NOT NULL,
    UserID      VARCHAR(10) NOT NULL,
    ResultID    VARCHAR(12) NOT NULL DEFAULT '',
    SavedAt     TIMESTAMP   NOT NULL,
    PRIMARY KEY (TreatmentID)
);
CREATE INDEX ix_tbpt_modalities_requestnum ON clinical_area.tbPT_Modalities (RequestNum);
CREATE UNIQUE INDEX ix_tbpt_modalities_requestnum_resultid ON clinical_area.tbPT_Modalities (RequestNum, ResultID) WHERE ResultID <> '';

-- Treatment-number counter, exactly one row. ResultID holds the next number to give.
CREATE TABLE clinical_area.tbpt_ResultID (
    RowNo    SMALLINT NOT NULL DEFAULT 1 CHECK (RowNo = 1),
    ResultID BIGINT   NOT NULL,
    PRIMARY KEY (RowNo)
);

-- Gym log-in sheet of a request: one flag per day box, with the alert and due dates.
CREATE TABLE clinical_area.tbPT_Gym (
    RequestNum VARCHAR(20) NOT NULL,
    HospNum    VARCHAR(10),
    IdNum      VARCHAR(12),
    Gym        VARCHAR(80) NOT NULL,
    UserID     VARCHAR(10),
    AlertDate  DATE,
    DueDate    DATE,
    SavedAt    TIMESTAMP,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbpt_gym_duedate ON clinical_area.tbPT_Gym (DueDate);

-- Physiatrist and diagnosis printed on the modalities treatment sheet of an admission or visit.
-- DoctorID 0 means the doctor was typed by hand.
CREATE TABLE clinical_area.tbPTByModDetails (
    Idnum     VARCHAR(12)  NOT NULL,
    HospNum   VARCHAR(10),
    DoctorID  VARCHAR(10),
    Doctor    VARCHAR(120),
    Diagnosis TEXT,
    UpdatedAt TIMESTAMP,
    PRIMARY KEY (Idnum)
);

-- Equipment treatment-sheet ticks, one row per date. Saving a date again replaces its ticks.
CREATE TABLE clinical_area.tbPTTreatment (
    IdNum         VARCHAR(12) NOT NULL,
    TreatmentDate DATE        NOT NULL,
    HospNum       VARCHAR(10),
    MonthFirst    DATE        NOT NULL,
    MonthLast     DATE        NOT NULL,
    UserID        VARCHAR(10),
    Flags         VARCHAR(80) NOT NULL,
    SavedAt       TIMESTAMP   NOT NULL,
    PRIMARY KEY (IdNum, TreatmentDate)
);

-- Modalities treatment-sheet ticks, one row per date. Saving a date again replaces its ticks.
CREATE TABLE clinical_area.tbPTTreatmentByMod (
    IdNum         VARCHAR(12) NOT NULL,
    TreatmentDate DATE        NOT NULL,
    HospNum       VARCHAR(10),
    MonthFirst    DATE        NOT NULL,
    MonthLast     DATE        NOT NULL,
    UserID        VARCHAR(10),
    Flags         VARCHAR(80) NOT NULL,
    SavedAt       TIMESTAMP   NOT NULL,
    PRIMARY KEY (IdNum, TreatmentDate)
);

-- Nurse referrals accepted by the department (RequestNum is the nursing request number).
CREATE TABLE clinical_area.tbPTReferral (
    RequestNum VARCHAR(20) NOT NULL,
    IdNum      VARCHAR(12),
    HospNum    VARCHAR(10),
    AcceptedBy VARCHAR(10) NOT NULL,
    AcceptedAt TIMESTAMP   NOT NULL,
    PRIMARY KEY (RequestNum)
);

-- Counters of this schema: LOGIN, AUDIT, TECHNICIAN, DIAGNOSIS, PTNOTES, PROGRESS, MODTREATMENT.
-- NextValue holds the next value to give.
CREATE TABLE clinical_area.tbCounter (
    CounterName VARCHAR(30) NOT NULL PRIMARY KEY,
    NextValue   BIGINT      NOT NULL
);
