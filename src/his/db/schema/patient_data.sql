-- PATIENT_DATA: owned by admissions. The hospital record, the patient master and contacts,
-- admissions, out-patient visits and walk-in registrations, their flags and history records.
-- This program writes only the PT diagnosis columns, the precautions and walk-in registrations.

-- The hospital, exactly one row. OPDPasswordHash is a salted slow hash of the department gate text.
CREATE TABLE patient_data.tbHospitalInfo (
    RowNo              SMALLINT     NOT NULL CHECK (RowNo = 1),
    Company            VARCHAR(120),
    Address1           VARCHAR(200),
    TinNo              VARCHAR(20),
    isallowwalkinentry SMALLINT     CHECK (isallowwalkinentry IN (0,1)),
    ClientName         VARCHAR(10),
    PhoneNum           VARCHAR(40),
    OPDPasswordHash    VARCHAR(200),
    PRIMARY KEY (RowNo)
);

-- Patient master, one row per hospital number.
CREATE TABLE patient_data.tbmaster (
    HospNum       VARCHAR(10)  NOT NULL,
    LastName      VARCHAR(40)  NOT NULL,
    FirstName     VARCHAR(40)  NOT NULL,
    MiddleName    VARCHAR(40),
    BirthDate     DATE,
    Sex           VARCHAR(1),
    CivilStatusID VARCHAR(2),
    Street        VARCHAR(120),
    Barangay      VARCHAR(80),
    TownID        VARCHAR(10),
    AccountNum    VARCHAR(12),
    Allergy1      VARCHAR(2),
    Allergy2      VARCHAR(2),
    Allergy3      VARCHAR(2),
    Allergy4      VARCHAR(2),
    Allergy5      VARCHAR(2),
    IsWalkIn      SMALLINT     NOT NULL DEFAULT 0 CHECK (IsWalkIn IN (0,1)),
    RegisteredAt  TIMESTAMP,
    PRIMARY KEY (HospNum)
);
CREATE INDEX ix_tbmaster_lastname_firstname ON patient_data.tbmaster (LastName, FirstName);

-- Patient contacts, one row per hospital number.
CREATE TABLE patient_data.tbmaster2 (
    HospNum         VARCHAR(10)  NOT NULL,
    ContactName     VARCHAR(120),
    ContactAddress  VARCHAR(200),
    ContactRelation VARCHAR(40),
    ContactTelNum   VARCHAR(40),
    CellNum         VARCHAR(20),
    PRIMARY KEY (HospNum)
);

-- Admissions (IdNum all digits). A Null BillingDate means the account is open.
-- PTDiagnosisID 00 is OTHERS with the text in PTDiagnosisOthers, Null is no diagnosis yet.
-- Latecharges 0 closes the account to late charges, 1 or Null accepts them.
CREATE TABLE patient_data.tbPatient (
    IdNum             VARCHAR(12)  NOT NULL,
    HospNum           VARCHAR(10)  NOT NULL,
    AdmDate           TIMESTAMP    NOT NULL,
    DcrDate           TIMESTAMP,
    BillingDate       TIMESTAMP,
    RoomID            VARCHAR(10),
    AccountNum1       VARCHAR(12),
    AttendingDoctor1  VARCHAR(10),
    AttendingDoctor2  VARCHAR(10),
    AdmittingDoctor   VARCHAR(10),
    HowAdmittedID     VARCHAR(4),
    PTDiagnosisID     VARCHAR(4),
    PTDiagnosisOthers VARCHAR(200),
    PTDiagnosisDate   TIMESTAMP,
    Latecharges       SMALLINT     CHECK (Latecharges IN (0,1)),
    PHICMember        VARCHAR(1),
    PRIMARY KEY (IdNum)
);
CREATE INDEX ix_tbpatient_hospnum ON patient_data.tbPatient (HospNum);
CREATE INDEX ix_tbpatient_billingdate ON patient_data.tbPatient (BillingDate);

-- Admission flags. OkeyPT 1 lets the department charge the account, 0 is cash basis.
-- The other Okey columns say the same for each ordering department.
CREATE TABLE patient_data.tbPatient2 (
    Idnum     VARCHAR(12) NOT NULL,
    DietID    VARCHAR(6),
    OkeyPT    SMALLINT    CHECK (OkeyPT IN (0,1)),
    OkeyLab   SMALLINT    CHECK (OkeyLab IN (0,1)),
    OkeyUltra SMALLINT    CHECK (OkeyUltra IN (0,1)),
    OkeyXray  SMALLINT    CHECK (OkeyXray IN (0,1)),
    OkeyCT    SMALLINT    CHECK (OkeyCT IN (0,1)),
    OkeyRTS   SMALLINT    CHECK (OkeyRTS IN (0,1)),
    OkeyAU    SMALLINT    CHECK (OkeyAU IN (0,1)),
    OkeyHS    SMALLINT    CHECK (OkeyHS IN (0,1)),
    OkeyNU    SMALLINT    CHECK (OkeyNU IN (0,1)),
    PRIMARY KEY (Idnum)
);

-- Out-patient visits (IdNum digits followed by B) and walk-in registrations (W and 7 digits).
-- AccountNum equal to HospNum with Varnesk 0 is a personal account.
-- ERNum all digits marks an emergency-room visit.
CREATE TABLE patient_data.tbOutPatient (
    IdNum             VARCHAR(12)  NOT NULL,
    HospNum           VARCHAR(10)  NOT NULL,
    AdmDate           TIMESTAMP    NOT NULL,
    DcrDate           TIMESTAMP,
    BillingDate       TIMESTAMP,
    AccountNum        VARCHAR(12),
    Varnesk           INTEGER      NOT NULL DEFAULT 0,
    ERNum             VARCHAR(12),
    DoctorID          VARCHAR(10),
    HowAdmittedID     VARCHAR(4),
    PTDiagnosisID     VARCHAR(4),
    PTDiagnosisOthers VARCHAR(200),
    PTDiagnosisDate   TIMESTAMP,
    Latecharges       SMALLINT     CHECK (Latecharges IN (0,1)),
    PHICMember        VARCHAR(1),
    PRIMARY KEY (IdNum)
);
CREATE INDEX ix_tboutpatient_hospnum ON patient_data.tbOutPatient (HospNum);

-- History record of an admission.
CREATE TABLE patient_data.tbPatientHistory (
    IDNum               VARCHAR(12) NOT NULL,
    Precautions         TEXT,
    AdmittingDiagnosis  TEXT,
    ChiefComplaint      TEXT,
    AdmittingImpression TEXT,
    FinalDiagnosis      TEXT,
    PRIMARY KEY (IDNum)
);

-- History record of an out-patient visit.
CREATE TABLE patient_data.tbOutPatientHistory (
    IDNum          VARCHAR(12) NOT NULL,
    Precautions    TEXT,
    ChiefComplaint TEXT,
    BloodPressure  VARCHAR(12),
    Temperature    VARCHAR(12),
    Weight         VARCHAR(12),
    PRIMARY KEY (IDNum)
);

-- Counters of this schema: HOSPNUM, ADMISSION, VISIT, WALKIN. NextValue holds the next value to give.
CREATE TABLE patient_data.tbCounter (
    CounterName VARCHAR(30) NOT NULL PRIMARY KEY,
    NextValue   BIGINT      NOT NULL
);
