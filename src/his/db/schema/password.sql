-- PASSWORD: employees, their password and access-code hashes, and the departments they work for.
-- Secrets are stored only as salted slow hashes.

-- Employees. Status A active, I inactive (refused by the login and the access check).
CREATE TABLE password.tbpasswordmain (
    employeeid     VARCHAR(10)  NOT NULL,
    Lastname       VARCHAR(40)  NOT NULL,
    Firstname      VARCHAR(40)  NOT NULL,
    Middlename     VARCHAR(40),
    Position       VARCHAR(60),
    PasswordHash   VARCHAR(200),
    AccessCodeHash VARCHAR(200),
    Status         VARCHAR(1)   NOT NULL DEFAULT 'A',
    PRIMARY KEY (employeeid)
);

-- Departments an employee works for (24 is Rehabilitation Medicine).
CREATE TABLE password.tbPasswordDept (
    employeeid VARCHAR(10) NOT NULL,
    DeptCode   VARCHAR(4)  NOT NULL,
    PRIMARY KEY (employeeid, DeptCode)
);
