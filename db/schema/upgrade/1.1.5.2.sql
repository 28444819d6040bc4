-- A stock voucher's save recalculates the costs of its goods from the voucher's date and numbers
-- the voucher from the count of its category; without these keys each of those statements read
-- the company's whole history, so saves slowed down as the year filled up. The vouchers of a
-- period by date (and screen type, the order the cost walk takes within a day) let the walk and
-- the opening balance before the date start at the date; the vouchers of a period by voucher type
-- let the count be read from the key alone. A second run finds both keys and adds nothing.

CREATE INDEX IF NOT EXISTS `IX_tblinvoiceheader_POSTEDDATE`
    ON tblinvoiceheader (`COMPANY_ID`, `PERIOD_ID`, `POSTEDDATE`, `SCREENTYPE_ID`);
CREATE INDEX IF NOT EXISTS `IX_tblinvoiceheader_TRANSTYPE`
    ON tblinvoiceheader (`COMPANY_ID`, `PERIOD_ID`, `TRANSTYPE_ID`);
