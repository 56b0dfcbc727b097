-- INVENTORY: items, on-hand per location, locations, the stock card of movements, and the
-- inventory switches.

-- Inventory switches. IDKey 89 is the switch of the drug lookup. KeyValue 0 or Null is off.
CREATE TABLE inventory.tbInvSwitch (
    IDKey       VARCHAR(4)  NOT NULL,
    KeyValue    INTEGER,
    Description VARCHAR(60),
    PRIMARY KEY (IDKey)
);

-- Items. ItemType D medicine (pharmacy), S supply (central supply).
-- Unrestricted 0 refuses the item for cash-basis charging. IsPNF 1 puts it on the PNF list.
CREATE TABLE inventory.tbInvMaster (
    ItemID           VARCHAR(20)   NOT NULL,
    ItemName         VARCHAR(120)  NOT NULL,
    ItemType         VARCHAR(1)    NOT NULL,
    Unrestricted     SMALLINT      NOT NULL DEFAULT 1 CHECK (Unrestricted IN (0,1)),
    SellingPriceIn   NUMERIC(14,2) NOT NULL,
    SellingPriceOut  NUMERIC(14,2) NOT NULL,
    ClassificationID VARCHAR(6),
    IsPNF            SMALLINT      NOT NULL DEFAULT 0 CHECK (IsPNF IN (0,1)),
    Status           VARCHAR(1)    NOT NULL DEFAULT 'A',
    PRIMARY KEY (ItemID)
);

-- On-hand per item and location. Fractions are allowed and on-hand may go negative.
CREATE TABLE inventory.tbinvent (
    ItemID     VARCHAR(20)   NOT NULL,
    LocationID VARCHAR(10)   NOT NULL,
    OnHand     NUMERIC(12,3) NOT NULL DEFAULT 0,
    PRIMARY KEY (ItemID, LocationID)
);

-- Inventory locations.
CREATE TABLE inventory.tbInvLocation (
    LocationID VARCHAR(10) NOT NULL,
    Location   VARCHAR(60) NOT NULL,
    PRIMARY KEY (LocationID)
);

-- Stock movements. A negative Quantity and Amount is a reversal. MoveKind O is out to a patient.
CREATE TABLE inventory.tbStockCard (
    MovementID    BIGINT        NOT NULL,
    HospNum       VARCHAR(10)   NOT NULL,
    IdNum         VARCHAR(12)   NOT NULL,
    ItemID        VARCHAR(20)   NOT NULL,
    MoveDate      TIMESTAMP     NOT NULL,
    RefNum        VARCHAR(20)   NOT NULL,
    Quantity      NUMERIC(12,3) NOT NULL,
    Amount        NUMERIC(14,2) NOT NULL,
    UserID        VARCHAR(10)   NOT NULL,
    DosageText    VARCHAR(20),
    LocationID    VARCHAR(10)   NOT NULL,
    RoomID        VARCHAR(10),
    InventoryCode VARCHAR(10),
    MoveKind      VARCHAR(1)    NOT NULL,
    PRIMARY KEY (MovementID)
);
CREATE INDEX ix_tbstockcard_refnum_itemid ON inventory.tbStockCard (RefNum, ItemID);

-- Counters of this schema: STOCKCARD. NextValue holds the next value to give.
CREATE TABLE inventory.tbCounter (
    CounterName VARCHAR(30) NOT NULL PRIMARY KEY,
    NextValue   BIGINT      NOT NULL
);
