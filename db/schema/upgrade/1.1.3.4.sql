-- Wider person and department columns of the issue-order grid.

UPDATE tblinvoicecolumns SET WIDTH = 180 WHERE FORMTYPE_ID = 5 AND COLUMN_ID IN (12, 14);
