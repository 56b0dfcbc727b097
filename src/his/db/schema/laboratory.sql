-- LABORATORY: laboratory results and the laboratory sections.

-- Laboratory results, one row per exam of a request.
CREATE TABLE laboratory.tbLabResult (
    RequestNum  VARCHAR(20) NOT NULL,
    IdNum       VARCHAR(12) NOT NULL,
    HospNum     VARCHAR(10),
    LabExamID   VARCHAR(4)  NOT NULL,
    SectionCode VARCHAR(3)  NOT NULL,
    RESULTDATE  TIMESTAMP,
    ResultText  TEXT,
    PRIMARY KEY (RequestNum, LabExamID)
);

-- Laboratory sections.
CREATE TABLE laboratory.tbLabSection (
    SectionCode VARCHAR(3)  NOT NULL,
    SectionName VARCHAR(60) NOT NULL,
    PRIMARY KEY (SectionCode)
);
