-- An ID's key is now the ID case-folded in full, as Unicode folds case (ß01, ẞ01, ss01 and SS01
-- have one key; İ folds to i with a dot above): every row stored before is keyed anew, by the
-- program, in the upgrade's transaction.
UPDATE password.tbpasswordmain SET KeyedEmployeeId = NULL;
