-- RADIOLOGY: x-ray, ultrasound, CT, nuclear-medicine and pulmonary results.

-- Results, one row per transaction. SectionCode: XR, US, CT, NU, PA.
-- ReaderID is the reading radiologist or sonologist.
CREATE TABLE radiology.tbRadioResult (
    TransNum       VARCHAR(20)  NOT NULL,
    IdNum          VARCHAR(12)  NOT NULL,
    HospNum        VARCHAR(10)  NOT NULL,
    SectionCode    VARCHAR(2)   NOT NULL,
    ExamCode       VARCHAR(10)  NOT NULL,
    ExamName       VARCHAR(120) NOT NULL,
    TransDate      TIMESTAMP,
    ResultDate     TIMESTAMP,
    ReaderID       VARCHAR(10),
    NoOfFilms      INTEGER,
    Interpretation TEXT,
    PRIMARY KEY (TransNum)
);
CREATE INDEX ix_tbradioresult_idnum_sectioncode ON radiology.tbRadioResult (IdNum, SectionCode);
