-- Every menu panel of the stock and report modules shows.

UPDATE tblpanel SET INACTIVE = 0
  WHERE PANELCAT_ID IN (SELECT ID FROM tblpanelcat WHERE MODULE_ID IN (4, 5));
