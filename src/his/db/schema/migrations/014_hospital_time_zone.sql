-- The hospital's time zone, by its name in the time-zone database ("Asia/Manila"): every moment the
-- program stamps, shows, compares with now, reads from typing or counts into a day is in it, whatever
-- the workstation's own. One row. A database made before it takes the zone of the workstation that
-- brings it up to this version, stored by the program in the upgrade's transaction; the set-up
-- names another (rehabmed-setup SETTING hospital --time-zone ZONE).
CREATE TABLE clinical_area.tbHospitalTimeZone (
    RowNo    SMALLINT    NOT NULL CHECK (RowNo = 1),
    TimeZone VARCHAR(64) NOT NULL,
    PRIMARY KEY (RowNo)
);
