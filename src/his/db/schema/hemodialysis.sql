-- HEMODIALYSIS: the item classifications used by the PNF check.

-- Item classifications. CoveredByPNF 1 puts the classification under the PNF check.
CREATE TABLE hemodialysis.tbHemoClassification (
    ClassificationID VARCHAR(6)  NOT NULL,
    Description      VARCHAR(60) NOT NULL,
    CoveredByPNF     SMALLINT    NOT NULL DEFAULT 1 CHECK (CoveredByPNF IN (0,1)),
    PRIMARY KEY (ClassificationID)
);
