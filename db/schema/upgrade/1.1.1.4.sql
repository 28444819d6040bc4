-- Units of goods, vehicles, the grid layouts of the purchase and sale forms, the vehicle reports,
-- and the balances of stock-count lines.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

-- @unless-column tblinventory UNIT_ID
ALTER TABLE tblinventory
  ADD COLUMN UNIT_ID INT(11) DEFAULT NULL,
  ADD COLUMN UNIT2_ID INT(11) DEFAULT NULL;

-- @unless-fk tblinventory FK_tblinventory_tblunit_ID
ALTER TABLE tblinventory
  ADD CONSTRAINT FK_tblinventory_tblunit_ID FOREIGN KEY (UNIT_ID) REFERENCES tblunit (ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  ADD CONSTRAINT FK_tblinventory_tblunit2_ID FOREIGN KEY (UNIT2_ID) REFERENCES tblunit (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

UPDATE tblinventory SET UNIT_ID = PURCHASEUNIT_ID;
UPDATE tblinventory SET UNIT2_ID = PURCHASEUNIT_ID;

ALTER TABLE tblunitcalc
  MODIFY COLUMN CODE VARCHAR(15) DEFAULT NULL;

-- Vehicles, and the conversions of a goods row.
-- @unless-table tblvehicle
CREATE TABLE tblvehicle (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(15) NOT NULL,
  NAME VARCHAR(50) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  UNIQUE INDEX CODE (CODE),
  UNIQUE INDEX ID (ID)
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- @unless-table tblunitcalcitem
CREATE TABLE tblunitcalcitem (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(15) DEFAULT NULL,
  NAME VARCHAR(50) NOT NULL,
  ITEM_ID INT(11) DEFAULT NULL,
  UNITCALC_ID INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  PRIMARY KEY (ID)
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

-- The vehicle of goods lines and journal lines.
-- @unless-column tblstockreceive VEHICLE_ID
ALTER TABLE tblstockreceive
  ADD COLUMN VEHICLE_ID INT(11) DEFAULT NULL;

-- The index comes before its foreign key, under the key's own name as the server would give it. A
-- key whose index the same statement builds looks up its parent table again as it ends; with the
-- checks off, nothing keeps a parent that no key holds yet in the server's table cache meanwhile,
-- and a busy server that drops it from there fails the statement ("Incorrect options in FOREIGN
-- KEY constraint") or stops. Over an index that already exists, the key never looks again.
-- @unless-index tblstockreceive FK_tblstockreceive_tblvehicle_ID
ALTER TABLE tblstockreceive ADD INDEX FK_tblstockreceive_tblvehicle_ID (VEHICLE_ID);

-- @unless-fk tblstockreceive FK_tblstockreceive_tblvehicle_ID
ALTER TABLE tblstockreceive
  ADD CONSTRAINT FK_tblstockreceive_tblvehicle_ID FOREIGN KEY (VEHICLE_ID) REFERENCES tblvehicle (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- @unless-column tbljournaldetails VEHICLE_ID
ALTER TABLE tbljournaldetails
  ADD COLUMN VEHICLE_ID INT(11) DEFAULT NULL;

-- @unless-index tbljournaldetails FK_tbljournaldetails_tblvehicle_ID
ALTER TABLE tbljournaldetails ADD INDEX FK_tbljournaldetails_tblvehicle_ID (VEHICLE_ID);

-- @unless-fk tbljournaldetails FK_tbljournaldetails_tblvehicle_ID
ALTER TABLE tbljournaldetails
  ADD CONSTRAINT FK_tbljournaldetails_tblvehicle_ID FOREIGN KEY (VEHICLE_ID) REFERENCES tblvehicle (ID) ON DELETE RESTRICT ON UPDATE CASCADE;

-- The grid columns of the purchase (1) and sale (2) forms.
DELETE FROM tblinvoicecolumns WHERE FORMTYPE_ID IN (1, 2);

INSERT INTO tblinvoicecolumns (`ID`, `COLUMN_ID`, `CODE`, `NAME`, `WIDTH`, `FORMTYPE_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 1, 'cCODE', 'MÃ HÀNG', 90, 1, NULL, 0),
  (2, 2, 'cNAME', 'TÊN HÀNG HÓA, DỊCH VỤ', 220, 1, NULL, 0),
  (3, 3, 'cUNIT_ID', 'ĐƠN VỊ TÍNH', 45, 1, NULL, 0),
  (4, 4, 'cQTY', 'SỐ LƯỢNG', 59, 1, NULL, 0),
  (9, 5, 'cUNITCOST', 'GIÁ VỐN', 85, 1, NULL, 0),
  (5, 6, 'cITEMSAMOUNT', 'ĐƠN GIÁ', 85, 1, NULL, 0),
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
  (26, 1, 'cCODE', 'MÃ HÀNG', 90, 2, NULL, 0),
  (27, 2, 'cNAME', 'TÊN HÀNG HÓA, DỊCH VỤ', 220, 2, NULL, 0),
  (28, 3, 'cUNIT_ID', 'ĐƠN VỊ TÍNH', 45, 2, NULL, 0),
  (29, 4, 'cQTY', 'SỐ LƯỢNG', 59, 2, NULL, 0),
  (30, 5, 'cUNITCOST', 'GIÁ VỐN', 85, 2, NULL, 0),
  (31, 6, 'cITEMSAMOUNT', 'ĐƠN GIÁ', 85, 2, NULL, 0),
  (77, 8, 'cUNIT2_ID', 'ĐƠN VỊ QUY ĐỔI', 45, 2, NULL, 0),
  (78, 9, 'cRATEQTY', 'HỆ SỐ QUY ĐỔI', 64, 2, NULL, 0),
  (79, 10, 'cACTQTY', 'SỐ LƯỢNG QUY ĐỔI', 59, 2, NULL, 0),
  (80, 11, 'cACTITEMAMOUNT', 'ĐƠN GIÁ QUY ĐỔI', 85, 2, NULL, 0),
  (32, 12, 'cDISCOUNTPERCENT', '% CHIẾT KHẤU', 45, 2, NULL, 0),
  (33, 13, 'cDISCOUNT', 'CHIẾT KHẤU', 85, 2, NULL, 0),
  (34, 14, 'cTAX_ID', 'THUẾ', 45, 2, NULL, 0),
  (35, 15, 'cIMPORTTAX', 'THUẾ NHẬP KHẨU', 55, 2, NULL, 0),
  (36, 16, 'cDEBITACCOUNT', 'TK NỢ', 64, 2, NULL, 0),
  (37, 17, 'cCREDITACCOUNT', 'TK CÓ', 64, 2, NULL, 0),
  (38, 18, 'cTOTAL', 'THÀNH TIỀN', 110, 2, NULL, 0),
  (39, 19, 'cIMPORTTAXAMOUNT', 'TIỀN THUẾ NHẬP KHẨU', 85, 2, NULL, 0),
  (40, 20, 'cTAXAMOUNT', 'TIỀN THUẾ', 85, 2, NULL, 0),
  (41, 21, 'cSTOCK_ID', 'KHO NHẬP', 55, 2, NULL, 0),
  (42, 22, 'cSTOCKISSUE_ID', 'KHO XUẤT', 55, 2, NULL, 0),
  (43, 23, 'cCODEVEHICLE', 'MÃ XE', 55, 2, NULL, 0),
  (44, 24, 'cJOB_ID', 'VỤ VIỆC', 45, 2, NULL, 0),
  (45, 25, 'cOTHEREXPENSES', 'CHI PHÍ KHÁC', 85, 2, NULL, 0),
  (62, 26, 'cEXPENSESOBJECT_ID', 'ĐTCF', 45, 2, NULL, 0);

-- The receipt report and the issue report exchange their command numbers.
-- Once only: a run stopped after a later table change has kept the exchange and command 157,
-- which this step adds with it.
SET @exchange_done = (SELECT COUNT(*) FROM tblcommands WHERE ID = 157);
UPDATE tblpanel SET COMMAND_ID = 1156 WHERE COMMAND_ID = 156 AND @exchange_done = 0;
UPDATE tblpanel SET COMMAND_ID = 1105 WHERE COMMAND_ID = 105 AND @exchange_done = 0;
UPDATE tblpanel SET COMMAND_ID = 105 WHERE COMMAND_ID = 1156 AND @exchange_done = 0;
UPDATE tblpanel SET COMMAND_ID = 156 WHERE COMMAND_ID = 1105 AND @exchange_done = 0;
UPDATE tblreport SET COMMAND_ID = 1156 WHERE COMMAND_ID = 156 AND @exchange_done = 0;
UPDATE tblreport SET COMMAND_ID = 1105 WHERE COMMAND_ID = 105 AND @exchange_done = 0;
UPDATE tblreport SET COMMAND_ID = 105 WHERE COMMAND_ID = 1156 AND @exchange_done = 0;
UPDATE tblreport SET COMMAND_ID = 156 WHERE COMMAND_ID = 1105 AND @exchange_done = 0;

-- The vehicle and sales reports.
INSERT IGNORE INTO tblcommands (`ID`, `NAME`, `DESCRIPTION`, `COMMANDCAT_ID`, `INDEX`, `COMMANDTYPE_ID`, `IMAGELIST_INDEX`, `INACTIVE`) VALUES
  (157, 'cmdCardListVehicle', 'Danh mục phương tiện vận chuyển', 1, 40, 0, NULL, 0),
  (158, 'cmdCardListReason', 'Danh mục lý do', 1, 42, 0, NULL, 0),
  (159, 'cmdReportVehicleCustomerDetails', 'Báo cáo chi tiết hàng hóa theo PTVC và khách hàng', 24, 0, 0, NULL, 0),
  (160, 'cmdReportVehicleCustomer', 'Báo cáo tổng hợp hàng hóa theo PTVC và khách hàng', 24, 0, 0, NULL, 0),
  (161, 'cmdReportVehicleSupplierDetails', 'Báo cáo chi tiết PTVC theo nhà cung cấp', 23, 0, 0, NULL, 0),
  (162, 'cmdReportVehicleSupplier', 'Báo cáo tổng hợp hàng hóa theo PTVC theo nhà cung cấp', 23, 0, 0, NULL, 0),
  (163, 'cmdReportVehicleEmployeeDetails', 'Báo cáo chi tiết hàng hóa theo PTVC theo nhân viên', 7, 19, 0, NULL, 0),
  (164, 'cmdReportVehicleEmployee', 'Báo cáo tổng hợp hàng hóa theo PTVC theo nhân viên', 7, 20, 0, NULL, 0),
  (165, 'cmdReportSalesDeails', 'Báo cáo chi tiết doanh thu', 24, 0, 0, NULL, 0),
  (166, 'cmdReportSales', 'Báo cáo tổng hợp doanh thu', 24, 0, 0, NULL, 0);

INSERT IGNORE INTO tblpanel (`ID`, `PARENT_ID`, `NAME`, `DESCRIPTION`, `PANELCAT_ID`, `COMMAND_ID`, `INACTIVE`, `NOTE`, `INDEX`, `IMAGELIST_INDEX`, `TITLE`, `FILE`, `REPORTINFO_ID`, `OPTION_ID`) VALUES
  (175, 0, 'Báo cáo chi tiết hàng hóa theo PTVC và khách hàng', NULL, 31, 159, 0, NULL, 3, 4, NULL, NULL, NULL, NULL),
  (176, 0, 'Báo cáo tổng hợp hàng hóa theo PTVC và khách hàng', NULL, 31, 160, 0, NULL, 4, 4, NULL, NULL, NULL, NULL),
  (177, 0, 'Báo cáo chi tiết doanh thu', NULL, NULL, NULL, 0, NULL, 1, 4, NULL, NULL, NULL, NULL),
  (178, 0, 'Báo cáo chi tiết doanh thu hàng hóa', NULL, 36, 165, 0, NULL, 1, 4, NULL, NULL, NULL, NULL),
  (179, 0, 'Báo cáo tổng hợp doanh thu hàng hóa', NULL, 36, 166, 0, NULL, 2, 4, NULL, NULL, NULL, NULL),
  (180, 0, 'Báo cáo chi tiết PTVC theo nhà cung cấp', NULL, 35, 161, 0, NULL, 3, 4, NULL, NULL, NULL, NULL),
  (181, 0, 'Báo cáo tổng hợp hàng hóa theo PTVC theo nhà cung cấp', NULL, 35, 162, 0, NULL, 4, 4, NULL, NULL, NULL, NULL),
  (182, 0, 'Báo cáo chi tiết hàng hóa theo PTVC theo nhân viên', NULL, 31, 163, 0, NULL, 5, 4, NULL, NULL, NULL, NULL),
  (183, 0, 'Báo cáo tổng hợp hàng hóa theo PTVC theo nhân viên', NULL, 31, 164, 0, NULL, 6, 4, NULL, NULL, NULL, NULL);

-- A run stopped after a later table change has kept these rows: they are added only once.
DROP TEMPORARY TABLE IF EXISTS tmpnewreport;
CREATE TEMPORARY TABLE tmpnewreport LIKE tblreport;
INSERT INTO tmpnewreport (`ID`, `ACTIVE`, `NAME`, `COMMAND_ID`, `REPORTCAT_ID`, `REPORTINFO_ID`, `OPTION_ID`, `TITLE`, `FILE`, `TRANSTYPE_ID`, `ISSYS`, `NOTE`, `INACTIVE`) VALUES
  (NULL, 1, 'Báo cáo TH hàng hóa theo PTVC & KH', 160, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP HÀNG HÓA THEO PTVC VÀ KHÁCH HÀNG', 'Reports\\BCTH-HH-KH.fr3', NULL, 1, NULL, 0),
  (NULL, 1, 'Báo cáo chi tiết doanh thu - Vụ việc', 165, NULL, NULL, 1, 'BÁO CÁO CHI TIẾT DOANH THU', 'reports\\QorCHUNGTU.fr3', NULL, 1, NULL, 0),
  (NULL, 1, 'Báo cáo tổng hợp doanh thu', 166, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP DOANH THU HÀNG HÓA', 'reports\\QorTHHH-VV.fr3', NULL, 1, NULL, 0),
  (NULL, 1, 'Chi tiết hàng hóa theo PTVC & Nhân viên', 163, NULL, NULL, 1, 'BÁO CÁO CHI TIẾT HÀNG HÓA THEO PTVC VÀ NHÂN VIÊN', 'reports\\QorCHUNGTU2.fr3', NULL, 1, NULL, 0),
  (NULL, 1, 'Tổng hợp hàng hóa theo PTVC & NV', 164, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP HÀNG HÓA THEO PTVC VÀ NHÂN VIÊN', 'reports\\BCTH-HH-KH.fr3', NULL, 1, NULL, 0),
  (NULL, 1, 'Tổng hợp hàng hóa theo PTVC & NCC', 162, NULL, NULL, 1, 'BÁO CÁO TỔNG HỢP HÀNG HÓA THEO PTVC VÀ NHÀ CUNG CẤP', 'reports\\BCTH-HH-KH.fr3', NULL, 1, NULL, 0),
  (NULL, 1, 'Chi tiết hàng hóa theo PTVC & NCC', 161, NULL, NULL, 1, 'BÁO CÁO CHI TIẾT HÀNG HÓA THEO PTVC VÀ NCC', 'reports\\QorCHUNGTU1.fr3', NULL, 1, NULL, 0);
INSERT INTO tblreport (ACTIVE, NAME, COMMAND_ID, REPORTCAT_ID, REPORTINFO_ID, OPTION_ID, TITLE, FILE, TRANSTYPE_ID, ISSYS, NOTE, INACTIVE)
  SELECT n.ACTIVE, n.NAME, n.COMMAND_ID, n.REPORTCAT_ID, n.REPORTINFO_ID, n.OPTION_ID, n.TITLE, n.FILE, n.TRANSTYPE_ID, n.ISSYS, n.NOTE, n.INACTIVE
  FROM tmpnewreport n
  WHERE NOT EXISTS (SELECT 1 FROM tblreport r WHERE r.NAME <=> n.NAME AND r.COMMAND_ID <=> n.COMMAND_ID
                      AND r.TRANSTYPE_ID <=> n.TRANSTYPE_ID AND r.FILE <=> n.FILE)
  ORDER BY n.ID;
DROP TEMPORARY TABLE tmpnewreport;

-- A stock count's lines hold what was counted: their balances are their own quantity and amount.
UPDATE tblstockreceive sr
  INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID
SET sr.COST_BALANCE = sr.ITEMSAMOUNT,
    sr.QTY_BALANCE = sr.QTY
WHERE ih.SCREENTYPE_ID = 8;

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
