-- The line grid of purchases, in a new order and with the discount on one unit; the new column
-- takes the number after the last one, so that a run stopped and made again gives the same rows.

SET NAMES 'utf8';

DELETE FROM tblinvoicecolumns WHERE FORMTYPE_ID = 1;

INSERT INTO tblinvoicecolumns (`ID`, `COLUMN_ID`, `CODE`, `NAME`, `WIDTH`, `FORMTYPE_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 1, 'cCODE', 'MÃ HÀNG', 90, 1, NULL, 0),
  (2, 2, 'cNAME', 'TÊN HÀNG HÓA, DỊCH VỤ', 220, 1, NULL, 0),
  (3, 3, 'cUNIT_ID', 'ĐƠN VỊ TÍNH', 45, 1, NULL, 0),
  (4, 4, 'cQTY', 'SỐ LƯỢNG', 59, 1, NULL, 0),
  (9, 5, 'cUNITCOST', 'GIÁ VỐN', 85, 1, NULL, 0),
  (5, 6, 'cITEMSAMOUNT', 'ĐƠN GIÁ', 85, 1, NULL, 0),
  (110, 7, 'cSALEPRICE', 'GIÁ BÁN (FORM MUA)', 85, 1, NULL, 0),
  (46, 8, 'cUNIT2_ID', 'ĐƠN VỊ QUY ĐỔI', 45, 1, NULL, 0),
  (47, 9, 'cRATEQTY', 'HỆ SỐ QUY ĐỔI', 64, 1, NULL, 0),
  (48, 10, 'cACTQTY', 'SỐ LƯỢNG QUY ĐỔI', 59, 1, NULL, 0),
  (64, 11, 'cACTITEMAMOUNT', 'ĐƠN GIÁ QUY ĐỔI', 85, 1, NULL, 0),
  (49, 12, 'cACTTOTAL', 'THÀNH TIỀN QUY ĐỔI', 110, 1, NULL, 0),
  (21, 13, 'cDISCOUNTPERCENT', '% CHIẾT KHẤU', 45, 1, NULL, 0),
  (6, 15, 'cDISCOUNT', 'CHIẾT KHẤU', 85, 1, NULL, 0),
  (7, 16, 'cTAX_ID', 'THUẾ GTGT', 45, 1, NULL, 0),
  (8, 17, 'cIMPORTTAX_ID', 'THUẾ NHẬP KHẨU', 55, 1, NULL, 0),
  (10, 18, 'cDEBITACCOUNT', 'TK NỢ ', 64, 1, NULL, 0),
  (11, 19, 'cCREDITACCOUNT', 'TK CÓ', 64, 1, NULL, 0),
  (12, 20, 'cTOTAL', 'THÀNH TIỀN', 110, 1, NULL, 0),
  (13, 21, 'cIMPORTTAXAMOUNT', 'TIỀN THUẾ NHẬP KHẨU', 85, 1, NULL, 0),
  (23, 22, 'cEXCISETAXAMOUNT', 'TIỀN THUẾ TTĐB', 64, 1, NULL, 0),
  (24, 23, 'cENVIRONMENTALTAX', 'TIỀN THUẾ MÔI TRƯỜNG', 64, 1, NULL, 0),
  (25, 24, 'cINSURANCE', 'TIỀN BẢO HIỂM', 64, 1, NULL, 0),
  (14, 25, 'cTAXAMOUNT', 'TIỀN THUẾ GTGT', 85, 1, NULL, 0),
  (15, 26, 'cSTOCK_ID', 'KHO NHẬP', 55, 1, NULL, 0),
  (16, 27, 'cSTOCKISSUE_ID', 'KHO XUẤT', 55, 1, NULL, 0),
  (17, 28, 'cJOB_ID', 'VỤ VIỆC', 45, 1, NULL, 0),
  (20, 29, 'cCODEVEHICLE', 'MÃ XE', 55, 1, NULL, 0),
  (22, 30, 'cTRANSPORTAMOUNT', 'PHÍ VẬN CHUYỂN', 64, 1, NULL, 0),
  (18, 31, 'cOTHEREXPENSES', 'PHÍ KHÁC', 85, 1, NULL, 0),
  (19, 32, 'cEXPENSESOBJECT_ID', 'ĐỐI TƯỢNG CHI PHÍ', 45, 1, NULL, 0),
  (81, 33, 'cLOSS', 'SLG HAO HỤT', 55, 1, NULL, 0),
  (82, 34, 'cDATE', 'NGÀY NHẬP/XUẤT TẠI KHO', 64, 1, NULL, 0),
  (105, 35, 'cPACKAGE', 'LÔ', 55, 1, NULL, 0),
  (106, 36, 'cEXPIREDATE', 'HẠN SỬ DỤNG', 64, 1, NULL, 0),
  (113, 37, 'cLOCATION', 'VỊ TRÍ', 55, 1, NULL, 0),
  (160, 38, 'cOBJECT_ID', 'ĐỐI TƯỢNG', 65, 1, NULL, 0),
  (161, 39, 'cORDER_ID', 'CHỨNG TỪ', 55, 1, NULL, 0),
  (112, 40, 'cNOTE', 'GHI CHÚ', 85, 1, NULL, 0);

INSERT INTO tblinvoicecolumns (`ID`, `COLUMN_ID`, `CODE`, `NAME`, `WIDTH`, `FORMTYPE_ID`, `NOTE`, `INACTIVE`)
  SELECT IFNULL(MAX(ID), 0) + 1, 14, 'cDISCOUNTPRICE', 'CHIẾT KHẤU ĐƠN VỊ', 80, 1, NULL, 0 FROM tblinvoicecolumns;
