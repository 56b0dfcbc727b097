-- STATION: owned by the nursing stations. Coded and free-typed ward requests to the department,
-- the logbook of orders to other departments and package lines, discharge notices, vital signs,
-- monitoring markers, nursing profiles, the exam catalogues and exam prices of other departments,
-- heart-station results and medications given during a confinement.
-- Rows are created by the nursing module. This program writes only status, print and clearance columns.

-- Coded ward requests to the department, one row per requested line. Lines of one request
-- share RequestNum. An empty HospNum is a line without patient. IsCash 1 is a cash communication.
-- RecordStatus: empty pending, X charged, R revoked, A accepted as a referral.
CREATE TABLE station.tbNurseCommunicationFile (
    CommID          BIGINT        NOT NULL,
    RequestNum      VARCHAR(20)   NOT NULL,
    IdNum           VARCHAR(12)   NOT NULL,
    HospNum         VARCHAR(10)   NOT NULL,
    RevenueID       VARCHAR(4)    NOT NULL,
    ItemID          VARCHAR(20)   NOT NULL,
    Description     VARCHAR(160)  NOT NULL,
    Quantity        NUMERIC(12,3) NOT NULL,
    Price           NUMERIC(14,2) NOT NULL,
    Amount          NUMERIC(14,2) NOT NULL,
    WithItems       VARCHAR(1)    NOT NULL,
    OpenPrice       VARCHAR(1)    NOT NULL,
    SearchInventory SMALLINT      NOT NULL CHECK (SearchInventory IN (0,1)),
    LocationID      VARCHAR(10),
    InvCode         VARCHAR(10),
    StationID       VARCHAR(6),
    RoomID          VARCHAR(10),
    RequestDate     TIMESTAMP     NOT NULL,
    RequestBy       VARCHAR(60),
    DoctorID        VARCHAR(10),
    DoctorName      VARCHAR(120),
    Priority        VARCHAR(8)    NOT NULL DEFAULT 'ROUTINE',
    Remarks         TEXT,
    IsCash          SMALLINT      NOT NULL DEFAULT 0 CHECK (IsCash IN (0,1)),
    RecordStatus    VARCHAR(1)    NOT NULL DEFAULT '',
    ProcessBy       VARCHAR(10),
    ProcessDate     TIMESTAMP,
    PRIMARY KEY (CommID)
);
CREATE INDEX ix_tbnursecommunicationfile_recordstatus_requestnum ON station.tbNurseCommunicationFile (RecordStatus, RequestNum);
CREATE INDEX ix_tbnursecommunicationfile_idnum_recordstatus ON station.tbNurseCommunicationFile (IdNum, RecordStatus);

-- Free-typed requests to the department. Status: P pending, X processed, R revoked.
CREATE TABLE station.tbNursePTRequestLink (
    RequestNum   VARCHAR(20) NOT NULL,
    IDNum        VARCHAR(12) NOT NULL,
    Remarks      TEXT,
    RequestDocID VARCHAR(10),
    RequestDate  TIMESTAMP,
    RequestBy    VARCHAR(60),
    StationID    VARCHAR(6),
    Status       VARCHAR(1)  NOT NULL DEFAULT 'P',
    ProcessBy    VARCHAR(10),
    ProcessDate  TIMESTAMP,
    RevokeBy     VARCHAR(10),
    RevokeDate   TIMESTAMP,
    RevokeReason TEXT,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbnurseptrequestlink_status ON station.tbNursePTRequestLink (Status);

-- Orders of a patient to other departments, and package lines.
-- RevenueID is the ordering target: LB, XR, US, CT, PA, AU, HS, NU, PT.
-- RecordStatus: empty pending, X processed by the target department, C cancelled.
-- A Null RequestPrintDate means the package slip was not printed yet.
CREATE TABLE station.tbNurseLogBook (
    RequestNum       VARCHAR(20)   NOT NULL,
    HospNum          VARCHAR(10)   NOT NULL,
    IdNum            VARCHAR(12)   NOT NULL,
    PatientType      VARCHAR(1)    NOT NULL,
    ItemID           VARCHAR(20)   NOT NULL,
    ItemName         VARCHAR(160)  NOT NULL,
    RevenueID        VARCHAR(4)    NOT NULL,
    SectionCode      VARCHAR(3),
    Quantity         NUMERIC(12,3),
    Amount           NUMERIC(14,2),
    Requestdate      TIMESTAMP     NOT NULL,
    DoctorID         VARCHAR(10),
    UserID           VARCHAR(10)   NOT NULL,
    Remarks          TEXT,
    RequestingDept   VARCHAR(60),
    Stat             VARCHAR(1)    NOT NULL DEFAULT 'N',
    RecordStatus     VARCHAR(1)    NOT NULL DEFAULT '',
    ProcessDate      TIMESTAMP,
    ProcessBy        VARCHAR(10),
    CancelDate       TIMESTAMP,
    CancelBy         VARCHAR(10),
    Packageid        VARCHAR(10),
    RefNum           VARCHAR(20),
    RequestPrintedBy VARCHAR(10),
    RequestPrintDate TIMESTAMP,
    PRIMARY KEY (RequestNum)
);
CREATE INDEX ix_tbnurselogbook_idnum_itemid_recordstatus ON station.tbNurseLogBook (IdNum, ItemID, RecordStatus);
CREATE INDEX ix_tbnurselogbook_revenueid_recordstatus_requestprintdate ON station.tbNurseLogBook (RevenueID, RecordStatus, RequestPrintDate);

-- Discharge notices. An admission may have several, the newest (highest noticedate) counts.
-- PTClearDate is set when the department cleared the patient.
CREATE TABLE station.tbNurseDischargeNotice (
    NoticeID       BIGINT       NOT NULL,
    IdNum          VARCHAR(12)  NOT NULL,
    HospNum        VARCHAR(10)  NOT NULL,
    noticedate     TIMESTAMP    NOT NULL,
    OrderedDate    TIMESTAMP,
    DischargeNurse VARCHAR(60),
    Doctor         VARCHAR(120),
    Remarks        TEXT,
    PTClearDate    TIMESTAMP,
    PTClearBy      VARCHAR(10),
    PTClearRemarks TEXT,
    PRIMARY KEY (NoticeID)
);
CREATE INDEX ix_tbnursedischargenotice_idnum ON station.tbNurseDischargeNotice (IdNum);

-- Vital-sign sets. ProtocolCode is the position 1 to 6 of the monitoring protocol.
CREATE TABLE station.tbNurseVitalSigns (
    VitalID      BIGINT      NOT NULL,
    IdNum        VARCHAR(12) NOT NULL,
    TRANSDATE    TIMESTAMP   NOT NULL,
    BP           VARCHAR(12),
    Temperature  VARCHAR(8),
    PulseRate    VARCHAR(8),
    RespRate     VARCHAR(8),
    O2Sat        VARCHAR(8),
    Encoder      VARCHAR(10) NOT NULL,
    Protocol     VARCHAR(60),
    ProtocolCode VARCHAR(2),
    Status       VARCHAR(8),
    Remarks      TEXT,
    PRIMARY KEY (VitalID)
);
CREATE INDEX ix_tbnursevitalsigns_idnum_transdate ON station.tbNurseVitalSigns (IdNum, TRANSDATE);

-- Latest monitoring marker of a patient.
CREATE TABLE station.tbNurseMonitorMarker (
    IdNum        VARCHAR(12) NOT NULL,
    BP           VARCHAR(12),
    Temperature  VARCHAR(12),
    PulseRate    VARCHAR(12),
    RespRate     VARCHAR(12),
    UserID       VARCHAR(10),
    Protocol     VARCHAR(60),
    ProtocolCode VARCHAR(2),
    Status       VARCHAR(8),
    UpdatedAt    TIMESTAMP   NOT NULL,
    PRIMARY KEY (IdNum)
);

-- Nursing profile of an admission or visit. PH, FH and PSH hold item numbers of the past,
-- family and personal-social history lists. The PE columns are the physical examination by region.
CREATE TABLE station.tbNurseProfile (
    Hospnum        VARCHAR(10) NOT NULL,
    IDNum          VARCHAR(12) NOT NULL,
    PH1            VARCHAR(2),
    PH2            VARCHAR(2),
    PH3            VARCHAR(2),
    PH4            VARCHAR(2),
    FH1            VARCHAR(2),
    FH2            VARCHAR(2),
    FH3            VARCHAR(2),
    FH4            VARCHAR(2),
    PSH1           VARCHAR(2),
    PSH2           VARCHAR(2),
    PSH3           VARCHAR(2),
    briefhistory   TEXT,
    PEskin         TEXT,
    PEheadneck     TEXT,
    PEthorax       TEXT,
    PEabdomen      TEXT,
    PEextremeties  TEXT,
    PElympnodes    TEXT,
    PEgenitalia    TEXT,
    PErectal       TEXT,
    PEneurological TEXT,
    PRIMARY KEY (Hospnum, IDNum)
);

-- Exam catalogues of the ordering departments. Status A lists an exam, Common Y offers it
-- among the common exams.

-- Laboratory exams (department LB), per laboratory section.
CREATE TABLE station.LaboratoryExams (
    Code        VARCHAR(4)  NOT NULL,
    sectioncode VARCHAR(3)  NOT NULL,
    Description VARCHAR(60),
    Status      VARCHAR(1)  NOT NULL,
    Common      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (sectioncode, Code)
);

-- X-ray exams (department XR).
CREATE TABLE station.XrayExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    Common      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- Ultrasound exams (department US).
CREATE TABLE station.UltraExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    Common      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- PT exams (department PT), the same codes as the PT price list.
CREATE TABLE station.PTExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- CT exams (department CT).
CREATE TABLE station.CTExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- RTS exams (department PA).
CREATE TABLE station.RTSExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- Audiology exams (department AU).
CREATE TABLE station.AudioExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- Heart-station exams (department HS).
CREATE TABLE station.HSExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- Nuclear-medicine exams (department NU).
CREATE TABLE station.NuclearExams (
    Code        VARCHAR(4)  NOT NULL,
    Description VARCHAR(60) NOT NULL,
    Status      VARCHAR(1)  NOT NULL,
    PRIMARY KEY (Code)
);

-- Exams of other departments. The last two characters of RevenueID choose the pick list.
CREATE TABLE station.OtherExams (
    RevenueID VARCHAR(4)  NOT NULL,
    ItemName  VARCHAR(60) NOT NULL,
    PRIMARY KEY (RevenueID, ItemName)
);

-- Prices of the exams of other departments per room-class letter.
CREATE TABLE station.tbNurseExamRate (
    DeptCode VARCHAR(2)    NOT NULL,
    Code     VARCHAR(4)    NOT NULL,
    RateA    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateB    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateC    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateD    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateE    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateF    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateG    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateH    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateI    NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateJ    NUMERIC(14,2) NOT NULL DEFAULT 0,
    PRIMARY KEY (DeptCode, Code)
);

-- Heart-station results. FormCode: A 2D echo, B venous duplex lower, C cerebro, D ECG.
-- The columns after Interpretation are the ECG and pulmonary report fields.
CREATE TABLE station.tbHeartStationResult (
    RequestNum        VARCHAR(20)  NOT NULL,
    IdNum             VARCHAR(12)  NOT NULL,
    HospNum           VARCHAR(10),
    ExamCode          VARCHAR(4),
    ExamName          VARCHAR(120),
    TransDate         TIMESTAMP,
    ResultDate        TIMESTAMP,
    FormCode          VARCHAR(1),
    AttendingDoctorID VARCHAR(10),
    CardiologistID    VARCHAR(10),
    Interpretation    TEXT,
    rhythm            VARCHAR(60),
    atrial            VARCHAR(60),
    ventric           VARCHAR(60),
    pwave             VARCHAR(60),
    pr_inter          VARCHAR(60),
    qrs               VARCHAR(60),
    st_seg            VARCHAR(60),
    twave             VARCHAR(60),
    qt_inter          VARCHAR(60),
    interpret         TEXT,
    ExamTime          VARCHAR(60),
    ResidentID        VARCHAR(60),
    BP                VARCHAR(60),
    WT                VARCHAR(60),
    Transtime         VARCHAR(60),
    Height            VARCHAR(60),
    result            TEXT,
    PRIMARY KEY (RequestNum)
);

-- Medications given during a confinement.
CREATE TABLE station.tbNurseMedication (
    MedID     BIGINT        NOT NULL,
    IdNum     VARCHAR(12)   NOT NULL,
    TRANSDATE TIMESTAMP     NOT NULL,
    ItemID    VARCHAR(20),
    DrugName  VARCHAR(120),
    Dosage    VARCHAR(60),
    Quantity  NUMERIC(12,3),
    PRIMARY KEY (MedID)
);

-- Counters of this schema: COMM, LOGBOOK, NOTICE, VITAL, MED, MANUALREQ.
-- NextValue holds the next value to give.
CREATE TABLE station.tbCounter (
    CounterName VARCHAR(30) NOT NULL PRIMARY KEY,
    NextValue   BIGINT      NOT NULL
);
