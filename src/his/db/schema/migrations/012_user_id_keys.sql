-- A user is found by the key of the ID typed (trimmed, composed and case-folded, as the program
-- computes it) through an index, never by reading every user's ID. The program stores a row's key
-- with the ID it was made of; a row whose KeyedEmployeeId is not its ID (added or renamed by
-- another system, or stored before keys were kept) has no key of its own and is found through the
-- second index until the program keys it. The upgrade keys every row stored before.
ALTER TABLE password.tbpasswordmain ADD COLUMN EmployeeIdKey VARCHAR(40);
ALTER TABLE password.tbpasswordmain ADD COLUMN KeyedEmployeeId VARCHAR(10);
CREATE INDEX ix_tbpasswordmain_key ON password.tbpasswordmain (EmployeeIdKey);
CREATE INDEX ix_tbpasswordmain_unkeyed ON password.tbpasswordmain (employeeid)
    WHERE KeyedEmployeeId IS NULL OR KeyedEmployeeId <> employeeid;
