-- The goods' unit conversions by item take the structure the program describes them by: the
-- INACTIVE mark of every catalog, a unique code and a unique ID, the indexes of the goods and of
-- the conversion, and the key that ties each row to its conversion. A row that names a
-- conversion no longer stored names none, and of rows sharing a code the first keeps it, so that
-- the keys can be made over what a company holds. A second run finds nothing left to do.

SET NAMES 'utf8';

-- @unless-column tblunitcalcitem INACTIVE
ALTER TABLE tblunitcalcitem
  ADD COLUMN INACTIVE TINYINT(1) DEFAULT 0;

UPDATE tblunitcalcitem ci
  LEFT JOIN tblunitcalc c ON c.ID = ci.UNITCALC_ID
  SET ci.UNITCALC_ID = NULL
  WHERE ci.UNITCALC_ID IS NOT NULL AND c.ID IS NULL;

UPDATE tblunitcalcitem ci
  INNER JOIN (SELECT ID, ROW_NUMBER() OVER (PARTITION BY CODE ORDER BY ID) AS COPY_NO
              FROM tblunitcalcitem WHERE CODE IS NOT NULL) d ON d.ID = ci.ID
  SET ci.CODE = NULL
  WHERE d.COPY_NO > 1;

-- @unless-index tblunitcalcitem CODE
ALTER TABLE tblunitcalcitem ADD UNIQUE INDEX CODE (CODE);

-- @unless-index tblunitcalcitem ID
ALTER TABLE tblunitcalcitem ADD UNIQUE INDEX ID (ID);

-- @unless-index tblunitcalcitem FK_tblunitcalc_tblinventory_ID
ALTER TABLE tblunitcalcitem ADD INDEX FK_tblunitcalc_tblinventory_ID (ITEM_ID);

-- The index comes before its foreign key, under the key's own name (see step 1.1.1.4).
-- @unless-index tblunitcalcitem FK_tblunitcalcitem_tblunitcalc_ID
ALTER TABLE tblunitcalcitem ADD INDEX FK_tblunitcalcitem_tblunitcalc_ID (UNITCALC_ID);

-- @unless-fk tblunitcalcitem FK_tblunitcalcitem_tblunitcalc_ID
ALTER TABLE tblunitcalcitem
  ADD CONSTRAINT FK_tblunitcalcitem_tblunitcalc_ID FOREIGN KEY (UNITCALC_ID) REFERENCES tblunitcalc (ID) ON DELETE RESTRICT ON UPDATE CASCADE;
