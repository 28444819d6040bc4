-- Grid columns added after the full set; kept when a row of the same ID exists.
INSERT IGNORE INTO tblinvoicecolumns (`ID`, `COLUMN_ID`, `CODE`, `NAME`, `WIDTH`, `FORMTYPE_ID`, `NOTE`, `INACTIVE`) VALUES
(160, 38, 'cOBJECT_ID', 'ĐỐI TƯỢNG', 65, 1, NULL, 0),
(161, 39, 'cORDER_ID', 'CHỨNG TỪ', 55, 1, NULL, 0),
(158, 32, 'cOBJECT_ID', 'ĐỐI TƯỢNG', 64, 2, NULL, 0),
(159, 33, 'cORDER_ID', 'CHỨNG TỪ', 55, 2, NULL, 0),
(162, 14, 'cNOTE', 'GHI CHÚ', 65, 3, NULL, 0),
(163, 13, 'cNOTE', 'GHI CHÚ', 65, 4, NULL, 0);
