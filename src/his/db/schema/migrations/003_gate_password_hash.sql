-- The administration gates' hash is now taken of the password alone, no longer of the
-- client-site name followed by the password. Where the site name is empty the two are the
-- same hash. A hash of the older form under a site name cannot be converted without the
-- password: it is marked, and the gates check it in its older form until the password is
-- stored again.
UPDATE patient_data.tbHospitalInfo
   SET OPDPasswordHash = 'site+password:' || OPDPasswordHash
 WHERE ClientName IS NOT NULL AND ClientName <> '' AND OPDPasswordHash LIKE '$argon2%';
