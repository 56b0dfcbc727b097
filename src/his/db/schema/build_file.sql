-- BUILD_FILE: the code tables and price lists of the hospital. PT procedures and their rates,
-- revenue codes and other-revenue items, rooms, stations, room classes, towns, civil status,
-- packages, company and HMO accounts, diets, doctors, ultrasound exams, and the build-file update log.

-- PT procedures and their price list. RateA to RateJ are the prices per room-class letter
-- (RateI is also the emergency-room rate), HMORateA to HMORateJ the HMO prices.
-- Fixrate N is an open price. Unrestricted 0 lets only the cash assessment charge the procedure.
-- ResultForm: empty rehab notes, S soft goods, M modalities, G gym.
CREATE TABLE build_file.tbcoPTExam (
    PTExamID     VARCHAR(10)   NOT NULL,
    PTExam       VARCHAR(120)  NOT NULL,
    RateA        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateB        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateC        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateD        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateE        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateF        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateG        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateH        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateI        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateJ        NUMERIC(14,2) NOT NULL DEFAULT 0,
    Fixrate      VARCHAR(1)    NOT NULL DEFAULT 'Y',
    IcuRate      NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMOICURATE   NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateA     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateB     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateC     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateD     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateE     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateF     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateG     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateH     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateI     NUMERIC(14,2) NOT NULL DEFAULT 0,
    HMORateJ     NUMERIC(14,2) NOT NULL DEFAULT 0,
    Unrestricted SMALLINT      NOT NULL DEFAULT 1 CHECK (Unrestricted IN (0,1)),
    Status       VARCHAR(1)    NOT NULL DEFAULT 'A',
    ResultForm   VARCHAR(1)    NOT NULL DEFAULT '',
    PRIMARY KEY (PTExamID)
);

-- Revenue (department) codes: PT, MD (professional fee), stock revenues and other revenues.
-- StockCardRevenueID: CS central supply, PH pharmacy, empty for the others.
-- A non-empty LocationID marks a stock department.
CREATE TABLE build_file.tbCoRevenueCode (
    RevenueID          VARCHAR(4)  NOT NULL,
    Revenue            VARCHAR(80) NOT NULL,
    PTactive           VARCHAR(1)  NOT NULL DEFAULT 'N',
    StockCardRevenueID VARCHAR(2)  NOT NULL DEFAULT '',
    LocationID         VARCHAR(10),
    WithItems          VARCHAR(1)  NOT NULL DEFAULT 'N',
    SearchInventory    SMALLINT    NOT NULL DEFAULT 0 CHECK (SearchInventory IN (0,1)),
    InvCode            VARCHAR(10),
    CMcode             VARCHAR(10),
    PRIMARY KEY (RevenueID)
);

-- Other-revenue items and their prices per room-class letter.
CREATE TABLE build_file.tbCoRevenueItem (
    RevenueID    VARCHAR(4)    NOT NULL,
    ItemID       VARCHAR(20)   NOT NULL,
    OtherRevenue VARCHAR(120)  NOT NULL,
    RateA        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateB        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateC        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateD        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateE        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateF        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateG        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateH        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateI        NUMERIC(14,2) NOT NULL DEFAULT 0,
    RateJ        NUMERIC(14,2) NOT NULL DEFAULT 0,
    Fixrate      VARCHAR(1)    NOT NULL DEFAULT 'Y',
    Status       VARCHAR(1)    NOT NULL DEFAULT 'A',
    PRIMARY KEY (RevenueID, ItemID)
);

-- Rooms. Stations ICU, NUR and PICU count as ICU stations. RoomClassID is a letter A to J.
CREATE TABLE build_file.TbCoRoom (
    RoomID      VARCHAR(10)   NOT NULL,
    StationID   VARCHAR(6)    NOT NULL,
    RoomClassID VARCHAR(2)    NOT NULL,
    RoomRate    NUMERIC(14,2),
    Description VARCHAR(60),
    Status      VARCHAR(1)    NOT NULL DEFAULT 'A',
    PRIMARY KEY (RoomID)
);

-- Nursing stations.
CREATE TABLE build_file.tbCoStation (
    StationID VARCHAR(6)  NOT NULL,
    Station   VARCHAR(60) NOT NULL,
    PRIMARY KEY (StationID)
);

-- Room classes A to J.
CREATE TABLE build_file.tbCoRoomClass (
    RoomClassID VARCHAR(2)  NOT NULL,
    Description VARCHAR(40) NOT NULL,
    PRIMARY KEY (RoomClassID)
);

-- How a patient was admitted.
CREATE TABLE build_file.tbCoHowAdmitted (
    HowAdmittedID VARCHAR(4)  NOT NULL,
    Description   VARCHAR(60) NOT NULL,
    PRIMARY KEY (HowAdmittedID)
);

-- Towns and their provinces.
CREATE TABLE build_file.tbCoTown (
    TownID   VARCHAR(10) NOT NULL,
    Town     VARCHAR(60) NOT NULL,
    Province VARCHAR(60) NOT NULL,
    PRIMARY KEY (TownID)
);

-- Civil status: 0 CHILD, 1 SINGLE, 2 MARRIED, 3 WIDOW, 4 SEPARATED, 5 DIVORCED.
CREATE TABLE build_file.tbCoCivilStatus (
    CivilStatusID VARCHAR(2)  NOT NULL,
    CivilStatus   VARCHAR(20) NOT NULL,
    PRIMARY KEY (CivilStatusID)
);

-- Packages.
CREATE TABLE build_file.tbCoPackage (
    PackageID   VARCHAR(10)  NOT NULL,
    PackageName VARCHAR(120) NOT NULL,
    PRIMARY KEY (PackageID)
);

-- Company and HMO accounts (a personal account has no row). IsHMO Y marks an HMO.
CREATE TABLE build_file.tbCoCompany (
    AccountNum    VARCHAR(12)  NOT NULL,
    Company       VARCHAR(120) NOT NULL,
    InterNational VARCHAR(1),
    IsHMO         VARCHAR(1)   NOT NULL DEFAULT 'N',
    Address       VARCHAR(200),
    PRIMARY KEY (AccountNum)
);

-- Diets.
CREATE TABLE build_file.tbCoDiet (
    DietID VARCHAR(6)  NOT NULL,
    Diet   VARCHAR(80) NOT NULL,
    PRIMARY KEY (DietID)
);

-- Doctors. DoctorType: PHYSIATRIST, CARDIOLOGIST, RADIOLOGIST, SONOLOGIST, PATHOLOGIST, GENERAL.
CREATE TABLE build_file.tbCoDoctor (
    DoctorID   VARCHAR(10) NOT NULL,
    LastName   VARCHAR(40) NOT NULL,
    FirstName  VARCHAR(40) NOT NULL,
    MiddleName VARCHAR(40),
    DoctorType VARCHAR(20),
    Status     VARCHAR(1)  NOT NULL DEFAULT 'A',
    PRIMARY KEY (DoctorID)
);

-- Ultrasound exams (ultraexamid is digits).
CREATE TABLE build_file.tbcoultraexam (
    ultraexamid VARCHAR(10)  NOT NULL,
    ultraexam   VARCHAR(120) NOT NULL,
    Status      VARCHAR(1)   NOT NULL DEFAULT 'A',
    PRIMARY KEY (ultraexamid)
);

-- Build-file update log, one row per update made through this program (kept for the hospital audit).
CREATE TABLE build_file.tbBuildUpdateLog (
    LogID      BIGINT      NOT NULL,
    EmployeeID VARCHAR(10) NOT NULL,
    DeptCode   VARCHAR(4)  NOT NULL,
    Remarks    TEXT        NOT NULL,
    TransDate  TIMESTAMP   NOT NULL,
    PRIMARY KEY (LogID)
);

-- Counters of this schema: BUILDLOG. NextValue holds the next value to give.
CREATE TABLE build_file.tbCounter (
    CounterName VARCHAR(30) NOT NULL PRIMARY KEY,
    NextValue   BIGINT      NOT NULL
);
