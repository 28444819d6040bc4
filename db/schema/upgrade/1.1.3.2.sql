-- A stock line moves goods between the stores of its voucher.

UPDATE tblstockreceive sr
  INNER JOIN tblinvoiceheader ih ON ih.ID = sr.INVOICEHEADER_ID
  SET sr.STOCK_ID = ih.STOCK_ID, sr.STOCKISSUE_ID = ih.STOCKISSUE_ID;
