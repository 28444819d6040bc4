-- Services, unit conversions, general journal, payment kinds and the grid columns of the voucher
-- forms; the stock count screen and category; the columns each voucher type shows.

/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
SET NAMES 'utf8';

DROP TABLE IF EXISTS tblservicecat;

CREATE TABLE tblservicecat (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  NAME VARCHAR(125) NOT NULL,
  PURCHASEACCOUNT_ID INT(11) DEFAULT NULL,
  SALEACCOUNT_ID INT(11) DEFAULT NULL,
  NOTE VARCHAR(125) DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  INDEX FK_tbltaxcat_pur_tblaccount_ID (PURCHASEACCOUNT_ID),
  INDEX FK_tbltaxcat_sal_tblaccount_ID (SALEACCOUNT_ID),
  UNIQUE INDEX ID (ID),
  UNIQUE INDEX NAME (NAME),
  CONSTRAINT FK_tblservicecat_sales_tblaccount_ID FOREIGN KEY (SALEACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblservicecat_tblaccount_ID FOREIGN KEY (PURCHASEACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 3
AVG_ROW_LENGTH = 8192
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

INSERT INTO tblservicecat (ID, NAME, PURCHASEACCOUNT_ID, SALEACCOUNT_ID, NOTE, INACTIVE) VALUES
  (1, 'Dịch vụ hàng hóa', 10, 9, '', 0),
  (2, 'Dịch vụ khác', 8, 9, '', 0);

DROP TABLE IF EXISTS tblservice;

CREATE TABLE tblservice (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  NAME VARCHAR(125) NOT NULL,
  CODE VARCHAR(15) NOT NULL DEFAULT '',
  RATE DECIMAL(6, 2) NOT NULL DEFAULT 0.00,
  TAX_ID INT(11) DEFAULT NULL COMMENT 'VAT',
  PRICE DECIMAL(30, 4) DEFAULT 0.0000,
  UNIT_ID INT(11) DEFAULT NULL,
  SERVICECAT_ID INT(11) DEFAULT NULL,
  PURCHASEACCOUNT_ID INT(11) DEFAULT NULL,
  SALEACCOUNT_ID INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID, CODE),
  INDEX FK_tblservice_tbltax_ID (TAX_ID),
  INDEX FK_tblservice_tblunit_ID (UNIT_ID),
  INDEX FK_tbltax_Pur_tblaccount_ID (PURCHASEACCOUNT_ID),
  INDEX FK_tbltax_Sal_tblaccount_ID (SALEACCOUNT_ID),
  INDEX FK_tbltax_tbltaxcat_ID (SERVICECAT_ID),
  UNIQUE INDEX ID (ID),
  UNIQUE INDEX NAME (NAME),
  CONSTRAINT FK_tblservice_sales_tblaccount_ID FOREIGN KEY (SALEACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblservice_tblaccount_ID FOREIGN KEY (PURCHASEACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblservice_tblservice_ID FOREIGN KEY (SERVICECAT_ID)
    REFERENCES tblservice(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblservice_tbltax_ID FOREIGN KEY (TAX_ID)
    REFERENCES tbltax(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblservice_tblunit_ID FOREIGN KEY (UNIT_ID)
    REFERENCES tblunit(ID) ON DELETE RESTRICT ON UPDATE RESTRICT
)
ENGINE = INNODB
AUTO_INCREMENT = 12
AVG_ROW_LENGTH = 1489
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

INSERT INTO tblservice (`ID`, `NAME`, `CODE`, `RATE`, `TAX_ID`, `PRICE`, `UNIT_ID`, `SERVICECAT_ID`, `PURCHASEACCOUNT_ID`, `SALEACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Bảo hiểm hàng hóa', 'SV001', 0.00, NULL, 0.0000, NULL, 1, 8, 9, '', 1),
  (2, 'Cước vận chuyển (hàng hóa)', 'SV002', 0.00, NULL, 0.0000, NULL, 1, 8, 9, '', 1),
  (3, 'Thuế môi trường (hàng hóa)', 'SV003', 0.00, NULL, 0.0000, NULL, 1, 8, 9, '', 1),
  (4, 'Chi phí khác (hàng hóa)', 'SV004', 0.00, NULL, 0.0000, NULL, 1, 8, 9, '', 1),
  (5, 'Thuế GTGT', 'SV005', 0.00, NULL, 0.0000, NULL, 1, 16, 24, '', 1),
  (6, 'Thuế nhập khẩu', 'SV006', 0.00, NULL, 0.0000, NULL, 1, NULL, 26, '', 1),
  (7, 'Chiết khấu hàng hóa', 'SV007', 0.00, NULL, 0.0000, NULL, 1, 10, 9, '', 1),
  (8, 'Giá vốn hàng bán', 'SV008', 0.00, NULL, 0.0000, NULL, 1, 10, NULL, '', 1),
  (9, 'Thuế TTĐB', 'SV009', 0.00, NULL, 0.0000, NULL, 1, 6, 25, '', 1),
  (10, 'Doanh thu hàng hóa, dịch vụ', 'SV010', 0.00, 5, 0.0000, NULL, 1, 10, 9, '', 1),
  (11, 'Tour du lịch Sầm Sơn', 'SS', 0.00, 5, 0.0000, 324, 2, 8, 9, '', 0);

DROP TABLE IF EXISTS tblunitcalc;

CREATE TABLE tblunitcalc (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  CODE VARCHAR(15) NOT NULL,
  NAME VARCHAR(50) NOT NULL,
  UNIT_ID INT(11) NOT NULL,
  RATE DECIMAL(15, 4) DEFAULT 1.0000,
  UNIT2_ID INT(11) NOT NULL,
  ITEM_ID INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  UNIQUE INDEX CODE (CODE),
  INDEX FK_tblunitcalc_tblinventory_ID (ITEM_ID),
  INDEX FK_tblunitcalc_tblunit_ID (UNIT_ID),
  INDEX FK_tblunitcalc_tblunit2_ID (UNIT2_ID),
  UNIQUE INDEX ID (ID),
  CONSTRAINT FK_tblunitcalc_tblunit_ID FOREIGN KEY (UNIT_ID)
    REFERENCES tblunit(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblunitcalc_tblunit2_ID FOREIGN KEY (UNIT2_ID)
    REFERENCES tblunit(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblunitcalc_tblinventory_ID FOREIGN KEY (ITEM_ID)
    REFERENCES tblinventory(ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

DROP TABLE IF EXISTS tblgeneraljournal;

CREATE TABLE tblgeneraljournal (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  INVOICEHEADER_ID INT(11) DEFAULT NULL,
  ACCOUNTNAME VARCHAR(255) DEFAULT NULL,
  ITEMSAMOUNT DECIMAL(20, 4) DEFAULT 0.0000,
  EMPLOYEE_ID INT(11) DEFAULT NULL,
  OBJECT_ID INT(11) DEFAULT NULL,
  OBJECTTYPE_ID INT(11) DEFAULT NULL,
  TAX_ID INT(11) DEFAULT NULL,
  DEBITACCOUNT_ID INT(11) DEFAULT NULL,
  CREDITACCOUNT_ID INT(11) DEFAULT NULL,
  JOB_ID INT(11) DEFAULT NULL,
  EXPENSESOBJECT_ID INT(11) DEFAULT NULL,
  LINE INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  PRIMARY KEY (ID),
  INDEX FK_tblgeneraljournal_credit (CREDITACCOUNT_ID),
  INDEX FK_tblgeneraljournal_debit (DEBITACCOUNT_ID),
  INDEX FK_tblgeneraljournal_tblemployee_ID (EMPLOYEE_ID),
  INDEX FK_tblgeneraljournal_tblinventory_ID (EXPENSESOBJECT_ID),
  INDEX FK_tblgeneraljournal_tblobjecttype_ID (OBJECTTYPE_ID),
  INDEX FK_tblgeneraljournal_tbltax_ID (TAX_ID),
  INDEX FK_tblopeninvoicedetails_tblinvoiceheader_ID (INVOICEHEADER_ID),
  CONSTRAINT FK_tblgeneraljournal_credit FOREIGN KEY (CREDITACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblgeneraljournal_debit FOREIGN KEY (DEBITACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblgeneraljournal_tblemployee_ID FOREIGN KEY (EMPLOYEE_ID)
    REFERENCES tblemployee(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblgeneraljournal_tblinventory_ID FOREIGN KEY (EXPENSESOBJECT_ID)
    REFERENCES tblinventory(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblgeneraljournal_tblinvoiceheader_ID FOREIGN KEY (INVOICEHEADER_ID)
    REFERENCES tblinvoiceheader(ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_tblgeneraljournal_tblobjecttype_ID FOREIGN KEY (OBJECTTYPE_ID)
    REFERENCES tblobjecttype(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblgeneraljournal_tbltax_ID FOREIGN KEY (TAX_ID)
    REFERENCES tbltax(ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 1
CHARACTER SET utf8
COLLATE utf8_general_ci;

DROP TABLE IF EXISTS tblpaymentkind;

CREATE TABLE tblpaymentkind (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  NAME VARCHAR(255) NOT NULL,
  PURCHASEACCOUNT_ID INT(11) DEFAULT NULL COMMENT 'Áp dụng khi mua',
  SALEACCOUNT_ID INT(11) DEFAULT NULL COMMENT 'Áp dụng khi bán',
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  INDEX FK_tblpaymentkind_tblpurchaseaccount_ID (PURCHASEACCOUNT_ID),
  INDEX FK_tblpaymentkind_tblsaleaccount_ID (SALEACCOUNT_ID),
  UNIQUE INDEX NAME (NAME),
  CONSTRAINT FK_tblpaymentkind_tblpurchaseaccount_ID FOREIGN KEY (PURCHASEACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE,
  CONSTRAINT FK_tblpaymentkind_tblsaleaccount_ID FOREIGN KEY (SALEACCOUNT_ID)
    REFERENCES tblaccount(ID) ON DELETE RESTRICT ON UPDATE CASCADE
)
ENGINE = INNODB
AUTO_INCREMENT = 3
AVG_ROW_LENGTH = 8192
CHARACTER SET utf8
COLLATE utf8_unicode_ci
COMMENT = 'Phương thức thanh toán';

INSERT INTO tblpaymentkind (`ID`, `NAME`, `PURCHASEACCOUNT_ID`, `SALEACCOUNT_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 'Thanh toán chậm', 4, 3, NULL, NULL),
  (2, 'Thanh toán tiền mặt', 1, 1, NULL, NULL),
  (3, 'Thanh toán ngân hàng ', 2, 2, NULL, NULL),
  (4, 'Thanh toán tiền tạm ứng', 12, 12, NULL, NULL);

DROP TABLE IF EXISTS tblinvoicecolumns;

CREATE TABLE tblinvoicecolumns (
  ID INT(11) NOT NULL AUTO_INCREMENT,
  COLUMN_ID INT(11) NOT NULL,
  CODE VARCHAR(20) NOT NULL,
  NAME VARCHAR(100) NOT NULL,
  WIDTH INT(11) DEFAULT 70,
  FORMTYPE_ID INT(11) DEFAULT NULL,
  NOTE TEXT DEFAULT NULL,
  INACTIVE TINYINT(1) DEFAULT 0,
  PRIMARY KEY (ID),
  INDEX FK_tbluser_tblgroup_ID (COLUMN_ID),
  INDEX FK_tblusergroup_tbluser_ID (NAME),
  UNIQUE INDEX ID (ID)
)
ENGINE = INNODB
AUTO_INCREMENT = 77
AVG_ROW_LENGTH = 215
CHARACTER SET utf8
COLLATE utf8_unicode_ci;

INSERT INTO tblinvoicecolumns (`ID`, `COLUMN_ID`, `CODE`, `NAME`, `WIDTH`, `FORMTYPE_ID`, `NOTE`, `INACTIVE`) VALUES
  (1, 1, 'cCODE', 'MÃ HÀNG', 90, 1, NULL, 0),
  (2, 2, 'cNAME', 'TÊN HÀNG HÓA, DỊCH VỤ', 220, 1, NULL, 0),
  (3, 3, 'cUNIT_ID', 'ĐƠN VỊ TÍNH', 45, 1, NULL, 0),
  (4, 4, 'cQTY', 'SỐ LƯỢNG', 59, 1, NULL, 0),
  (5, 6, 'cITEMSAMOUNT', 'ĐƠN GIÁ', 85, 1, NULL, 0),
  (6, 15, 'cDISCOUNT', 'CHIẾT KHẤU', 85, 1, NULL, 0),
  (7, 16, 'cTAX_ID', 'THUẾ GTGT', 45, 1, NULL, 0),
  (8, 17, 'cIMPORTTAX_ID', 'THUẾ NHẬP KHẨU', 55, 1, NULL, 0),
  (9, 5, 'cUNITCOST', 'GIÁ VỐN', 85, 1, NULL, 0),
  (10, 18, 'cDEBITACCOUNT', 'TK NỢ ', 64, 1, NULL, 0),
  (11, 19, 'cCREDITACCOUNT', 'TK CÓ', 64, 1, NULL, 0),
  (12, 20, 'cTOTAL', 'THÀNH TIỀN', 110, 1, NULL, 0),
  (13, 21, 'cIMPORTTAXAMOUNT', 'TIỀN THUẾ NHẬP KHẨU', 85, 1, NULL, 0),
  (14, 25, 'cTAXAMOUNT', 'TIỀN THUẾ GTGT', 85, 1, NULL, 0),
  (15, 26, 'cSTOCK_ID', 'KHO NHẬP', 55, 1, NULL, 0),
  (16, 27, 'cSTOCKISSUE_ID', 'KHO XUẤT', 55, 1, NULL, 0),
  (17, 28, 'cJOB_ID', 'VỤ VIỆC', 45, 1, NULL, 0),
  (18, 31, 'cOTHEREXPENSES', 'PHÍ KHÁC', 85, 1, NULL, 0),
  (19, 32, 'cEXPENSESOBJECT_ID', 'ĐỐI TƯỢNG CHI PHÍ', 45, 1, NULL, 0),
  (20, 29, 'cCODEVEHICLE', 'MÃ XE', 55, 1, NULL, 0),
  (21, 13, 'cDISCOUNTPERCENT', '% CHIẾT KHẤU', 45, 1, NULL, 0),
  (22, 30, 'cTRANSPORTAMOUNT', 'PHÍ VẬN CHUYỂN', 64, 1, NULL, 0),
  (23, 22, 'cEXCISETAXAMOUNT', 'TIỀN THUẾ TTĐB', 64, 1, NULL, 0),
  (24, 23, 'cENVIRONMENTALTAX', 'TIỀN THUẾ MÔI TRƯỜNG', 64, 1, NULL, 0),
  (25, 24, 'cINSURANCE', 'TIỀN BẢO HIỂM', 64, 1, NULL, 0),
  (26, 1, 'cCODE', 'MÃ HÀNG', 90, 2, NULL, 0),
  (27, 2, 'cNAME', 'TÊN HÀNG HÓA, DỊCH VỤ', 220, 2, NULL, 0),
  (28, 3, 'cUNIT_ID', 'ĐƠN VỊ TÍNH', 45, 2, NULL, 0),
  (29, 4, 'cQTY', 'SỐ LƯỢNG', 59, 2, NULL, 0),
  (30, 5, 'cUNITCOST', 'GIÁ VỐN', 85, 2, NULL, 0),
  (31, 6, 'cITEMSAMOUNT', 'ĐƠN GIÁ', 85, 2, NULL, 0),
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
  (46, 8, 'cUNIT2_ID', 'ĐƠN VỊ QUY ĐỔI', 45, 1, NULL, 0),
  (47, 9, 'cRATEQTY', 'HỆ SỐ QUY ĐỔI', 64, 1, NULL, 0),
  (48, 10, 'cACTQTY', 'SỐ LƯỢNG QUY ĐỔI', 59, 1, NULL, 0),
  (49, 12, 'cACTTOTAL', 'THÀNH TIỀN QUY ĐỔI', 110, 1, NULL, 0),
  (50, 1, 'cACCOUNT_ID', 'TÀI KHOẢN', 64, 3, NULL, 0),
  (51, 2, 'cACCOUNTNAME', 'DIỄN GIẢI', 200, 3, NULL, 0),
  (52, 3, 'cITEMSAMOUNT', 'SỐ TIỀN', 100, 3, NULL, 0),
  (53, 4, 'cTAX_ID', 'MÃ THUẾ', 64, 3, NULL, 0),
  (54, 5, 'cTAXAMOUNT', 'TIỀN THUẾ', 66, 3, NULL, 0),
  (55, 6, 'cOBJECT_ID', 'ĐỐI TƯỢNG', 66, 3, NULL, 0),
  (56, 8, 'cJOB_ID', 'VỤ VIỆC', 64, 3, NULL, 0),
  (57, 9, 'cEXPENSESOBJECT_ID', 'ĐỐI TƯỢNG CHI PHÍ', 64, 3, NULL, 0),
  (58, 10, 'cSYMBOL', 'KÝ HIỆU HD', 68, 3, NULL, 0),
  (59, 11, 'cCODE', 'SỐ HĐ', 68, 3, NULL, 0),
  (60, 12, 'cBILLDATE', 'NGÀY HĐ', 75, 3, NULL, 0),
  (61, 13, 'cNAME', 'MẶT HÀNG', 220, 3, NULL, 0),
  (62, 26, 'cEXPENSESOBJECT_ID', 'ĐTCF', 45, 2, NULL, 0),
  (63, 16, 'cACTITEMAMOUNT', 'ĐƠN GIÁ QUY ĐỔI', NULL, NULL, NULL, NULL),
  (64, 11, 'cACTITEMAMOUNT', 'ĐƠN GIÁ QUY ĐỔI', 85, 1, NULL, 0),
  (65, 1, 'cACCOUNT_ID', 'TÀI KHOẢN', 64, 4, NULL, 0),
  (66, 2, 'cACCOUNTNAME', 'DIỄN GIẢI', 200, 4, NULL, 0),
  (67, 3, 'cITEMSAMOUNT_DEBIT', 'SỐ TIỀN NỢ', 100, 4, NULL, 0),
  (68, 4, 'cITEMSAMOUNT_CREDIT', 'SỐ TIỀN CÓ', 100, 4, NULL, 0),
  (69, 5, 'cTAX_ID', 'THUẾ', 64, 4, NULL, 0),
  (70, 6, 'cOBJECT_ID', 'ĐỐI TƯỢNG', 66, 4, NULL, 0),
  (71, 7, 'cJOB_ID', 'VỤ VIỆC', 64, 4, NULL, 0),
  (72, 8, 'cEXPENSESOBJECT_ID', 'ĐỐI TƯỢNG CHI PHÍ', 64, 4, NULL, 0),
  (73, 9, 'cSYMBOL', 'KÝ HIỆU HÓA ĐƠN', 66, 4, NULL, 0),
  (74, 10, 'cCODE', 'SỐ HÓA ĐƠN', 68, 4, NULL, 0),
  (75, 11, 'cBILLDATE', 'NGÀY HÓA ĐƠN', 75, 4, NULL, 0),
  (76, 12, 'cNAME', 'MẶT HÀNG', 164, 4, NULL, 0);

INSERT IGNORE INTO tblscreentype (`ID`, `NAME`, `NOTE`, `INACTIVE`) VALUES
  (15, 'Đặt hàng', NULL, NULL),
  (16, 'Kiểm kho', NULL, NULL);

INSERT IGNORE INTO tbltranstypecat (`ID`, `NAME`, `TABLENAME`, `CODE_FIRSTSTR`, `CODE_COUNTCHARS`, `CODE_FROM`, `CODE_AUTO`, `CODE_AUTO_NAME`, `RECORDANDPRINT`, `PRINTCOUNT`, `NOTE`, `INACTIVE`) VALUES
  (13, 'Kiểm kho', 'tblinvoiceheader', 'KK', 8, 1, 1, 0, 0, 1, NULL, 0);

DELETE FROM tbltranstypecolumns;

INSERT INTO tbltranstypecolumns (`ID`, `TRANSTYPE_ID`, `COLUMN_ID`, `VIEW`, `NOTE`, `INACTIVE`) VALUES
  (NULL, 7, 1, 1, NULL, 0),
  (NULL, 7, 2, 1, NULL, 0),
  (NULL, 7, 3, 1, NULL, 0),
  (NULL, 7, 4, 1, NULL, 0),
  (NULL, 7, 5, 1, NULL, 0),
  (NULL, 7, 6, 1, NULL, 0),
  (NULL, 7, 7, 1, NULL, 0),
  (NULL, 8, 1, 1, NULL, 0),
  (NULL, 8, 2, 1, NULL, 0),
  (NULL, 8, 3, 1, NULL, 0),
  (NULL, 8, 4, 1, NULL, 0),
  (NULL, 8, 5, 1, NULL, 0),
  (NULL, 8, 6, 1, NULL, 0),
  (NULL, 8, 7, 1, NULL, 0),
  (NULL, 8, 8, 1, NULL, 0),
  (NULL, 17, 1, 1, NULL, 0),
  (NULL, 17, 2, 1, NULL, 0),
  (NULL, 17, 3, 1, NULL, 0),
  (NULL, 17, 4, 1, NULL, 0),
  (NULL, 17, 5, 1, NULL, 0),
  (NULL, 17, 6, 1, NULL, 0),
  (NULL, 17, 7, 1, NULL, 0),
  (NULL, 17, 8, 1, NULL, 0),
  (NULL, 10, 1, 1, NULL, 0),
  (NULL, 10, 2, 1, NULL, 0),
  (NULL, 10, 3, 1, NULL, 0),
  (NULL, 10, 4, 1, NULL, 0),
  (NULL, 10, 5, 1, NULL, 0),
  (NULL, 10, 16, 1, NULL, 0),
  (NULL, 10, 17, 1, NULL, 0),
  (NULL, 10, 18, 1, NULL, 0),
  (NULL, 10, 24, 1, NULL, 0),
  (NULL, 10, 28, 1, NULL, 0),
  (NULL, 10, 29, 1, NULL, 0),
  (NULL, 10, 30, 1, NULL, 0),
  (NULL, 10, 31, 1, NULL, 0),
  (NULL, 16, 1, 1, NULL, 0),
  (NULL, 16, 2, 1, NULL, 0),
  (NULL, 16, 3, 1, NULL, 0),
  (NULL, 16, 4, 1, NULL, 0),
  (NULL, 16, 6, 1, NULL, 0),
  (NULL, 16, 7, 1, NULL, 0),
  (NULL, 16, 8, 1, NULL, 0),
  (NULL, 16, 9, 1, NULL, 0),
  (NULL, 16, 10, 1, NULL, 0),
  (NULL, 16, 11, 1, NULL, 0),
  (NULL, 16, 13, 1, NULL, 0),
  (NULL, 13, 1, 1, NULL, 0),
  (NULL, 13, 2, 1, NULL, 0),
  (NULL, 13, 3, 1, NULL, 0),
  (NULL, 13, 4, 1, NULL, 0),
  (NULL, 13, 6, 1, NULL, 0),
  (NULL, 13, 19, 1, NULL, 0),
  (NULL, 13, 37, 1, NULL, 0),
  (NULL, 21, 1, 1, NULL, 0),
  (NULL, 21, 2, 1, NULL, 0),
  (NULL, 21, 3, 1, NULL, 0),
  (NULL, 21, 4, 1, NULL, 0),
  (NULL, 21, 6, 1, NULL, 0),
  (NULL, 21, 15, 1, NULL, 0),
  (NULL, 21, 19, 1, NULL, 0),
  (NULL, 21, 24, 1, NULL, 0),
  (NULL, 21, 37, 1, NULL, 0),
  (NULL, 22, 1, 1, NULL, 0),
  (NULL, 22, 2, 1, NULL, 0),
  (NULL, 22, 3, 1, NULL, 0),
  (NULL, 22, 4, 1, NULL, 0),
  (NULL, 22, 6, 1, NULL, 0),
  (NULL, 22, 13, 1, NULL, 0),
  (NULL, 22, 15, 1, NULL, 0),
  (NULL, 22, 19, 1, NULL, 0),
  (NULL, 22, 24, 1, NULL, 0),
  (NULL, 22, 37, 1, NULL, 0),
  (NULL, 18, 1, 1, NULL, 0),
  (NULL, 18, 2, 1, NULL, 0),
  (NULL, 18, 15, 1, NULL, 0),
  (NULL, 18, 19, 1, NULL, 0),
  (NULL, 18, 24, 1, NULL, 0),
  (NULL, 15, 1, 1, NULL, 0),
  (NULL, 15, 2, 1, NULL, 0),
  (NULL, 15, 3, 1, NULL, 0),
  (NULL, 15, 4, 1, NULL, 0),
  (NULL, 15, 5, 1, NULL, 0),
  (NULL, 15, 8, 1, NULL, 0),
  (NULL, 15, 10, 1, NULL, 0),
  (NULL, 15, 11, 1, NULL, 0),
  (NULL, 15, 18, 1, NULL, 0),
  (NULL, 12, 1, 1, NULL, 0),
  (NULL, 12, 2, 1, NULL, 0),
  (NULL, 12, 3, 1, NULL, 0),
  (NULL, 12, 4, 1, NULL, 0),
  (NULL, 12, 6, 1, NULL, 0),
  (NULL, 12, 8, 1, NULL, 0),
  (NULL, 12, 10, 1, NULL, 0),
  (NULL, 12, 11, 1, NULL, 0),
  (NULL, 12, 15, 1, NULL, 0),
  (NULL, 12, 19, 1, NULL, 0),
  (NULL, 12, 24, 1, NULL, 0),
  (NULL, 12, 37, 1, NULL, 0),
  (NULL, 9, 1, 1, NULL, 0),
  (NULL, 9, 2, 1, NULL, 0),
  (NULL, 9, 3, 1, NULL, 0),
  (NULL, 9, 4, 1, NULL, 0),
  (NULL, 9, 5, 1, NULL, 0),
  (NULL, 9, 7, 1, NULL, 0),
  (NULL, 9, 9, 1, NULL, 0),
  (NULL, 9, 11, 1, NULL, 0),
  (NULL, 11, 1, 1, NULL, 0),
  (NULL, 11, 2, 1, NULL, 0),
  (NULL, 11, 3, 1, NULL, 0),
  (NULL, 11, 4, 1, NULL, 0),
  (NULL, 11, 6, 1, NULL, 0),
  (NULL, 11, 14, 1, NULL, 0),
  (NULL, 11, 15, 1, NULL, 0),
  (NULL, 11, 19, 1, NULL, 0),
  (NULL, 11, 20, 1, NULL, 0),
  (NULL, 11, 24, 1, NULL, 0),
  (NULL, 14, 1, 1, NULL, 0),
  (NULL, 14, 2, 1, NULL, 0),
  (NULL, 14, 3, 1, NULL, 0),
  (NULL, 14, 4, 1, NULL, 0),
  (NULL, 14, 5, 1, NULL, 0),
  (NULL, 14, 6, 1, NULL, 0),
  (NULL, 14, 14, 1, NULL, 0),
  (NULL, 14, 19, 1, NULL, 0),
  (NULL, 14, 24, 1, NULL, 0),
  (NULL, 19, 1, 1, NULL, 0),
  (NULL, 19, 2, 1, NULL, 0),
  (NULL, 19, 3, 1, NULL, 0),
  (NULL, 19, 4, 1, NULL, 0),
  (NULL, 19, 6, 1, NULL, 0),
  (NULL, 19, 15, 1, NULL, 0),
  (NULL, 19, 19, 1, NULL, 0),
  (NULL, 19, 24, 1, NULL, 0),
  (NULL, 4, 1, 1, NULL, 0),
  (NULL, 4, 2, 1, NULL, 0),
  (NULL, 4, 3, 1, NULL, 0),
  (NULL, 4, 4, 1, NULL, 0),
  (NULL, 4, 5, 1, NULL, 0),
  (NULL, 4, 18, 1, NULL, 0),
  (NULL, 3, 1, 1, NULL, 0),
  (NULL, 3, 2, 1, NULL, 0),
  (NULL, 3, 3, 1, NULL, 0),
  (NULL, 3, 4, 1, NULL, 0),
  (NULL, 3, 5, 1, NULL, 0),
  (NULL, 3, 24, 1, NULL, 0),
  (NULL, 3, 28, 1, NULL, 0),
  (NULL, 5, 1, 1, NULL, 0),
  (NULL, 5, 2, 1, NULL, 0),
  (NULL, 5, 3, 1, NULL, 0),
  (NULL, 5, 4, 1, NULL, 0),
  (NULL, 5, 5, 1, NULL, 0),
  (NULL, 5, 18, 1, NULL, 0),
  (NULL, 5, 24, 1, NULL, 0),
  (NULL, 5, 28, 1, NULL, 0),
  (NULL, 1, 1, 1, NULL, 0),
  (NULL, 1, 2, 1, NULL, 0),
  (NULL, 1, 3, 1, NULL, 0),
  (NULL, 1, 4, 1, NULL, 0),
  (NULL, 1, 6, 1, NULL, 0),
  (NULL, 1, 18, 1, NULL, 0),
  (NULL, 1, 28, 1, NULL, 0),
  (NULL, 2, 1, 1, NULL, 0),
  (NULL, 2, 2, 1, NULL, 0),
  (NULL, 2, 3, 1, NULL, 0),
  (NULL, 2, 4, 1, NULL, 0),
  (NULL, 2, 6, 1, NULL, 0),
  (NULL, 2, 18, 1, NULL, 0),
  (NULL, 2, 28, 1, NULL, 0),
  (NULL, 6, 1, 1, NULL, 0),
  (NULL, 6, 2, 1, NULL, 0),
  (NULL, 6, 3, 1, NULL, 0),
  (NULL, 6, 4, 1, NULL, 0),
  (NULL, 6, 6, 1, NULL, 0),
  (NULL, 6, 18, 1, NULL, 0),
  (NULL, 6, 28, 1, NULL, 0);

/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
