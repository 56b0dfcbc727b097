-- The demo builder's mark: a database holding a row here was built as the demo hospital, whose
-- users and secrets are public (the seed, reference date and scale it was built from). Only the
-- demo builder writes it; the set-up refuses a database that holds it. Demo databases built
-- before the mark existed are still told by the demo's public secrets, which open them.
CREATE TABLE clinical_area.tbDemoHospital (
  Seed BIGINT NOT NULL,
  ReferenceDate DATE NOT NULL,
  Scale INTEGER NOT NULL
);
