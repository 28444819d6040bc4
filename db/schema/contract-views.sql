/*!40014 SET @OLD_FOREIGN_KEY_CHECKS = @@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS = 0 */;
DROP VIEW IF EXISTS qryth_hd_pl CASCADE;
CREATE OR REPLACE DEFINER = CURRENT_USER VIEW qryth_hd_pl
AS
SELECT dmpl.HOP_DONG AS HOP_DONG
     , SUM(dmpl.GT_PL) AS GT_PL
FROM
  dmpl
GROUP BY
  dmpl.HOP_DONG;
DROP VIEW IF EXISTS qrydmhd CASCADE;
CREATE OR REPLACE DEFINER = CURRENT_USER VIEW qrydmhd
AS
SELECT hd.ID AS ID
     , hd.HOP_DONG AS HOP_DONG
     , hd.TEN_HD AS TEN_HD
     , hd.NGAY_KY AS NGAY_KY
     , hd.TG_TC AS TG_TC
     , hd.TG_BH AS TG_BH
     , hd.GT_HD AS GT_HD
     , qryth_hd_pl.GT_PL AS GT_PL
     , hd.GT_HD + ifnull(qryth_hd_pl.GT_PL, 0) AS TONG_GTHD
     , hd.MA_DA AS MA_DA
     , hd.MA_CT AS MA_CT
     , hd.MA_KH AS MA_KH
     , hd.LOAI_HD AS LOAI_HD
     , st.NAME AS HIEN_TRANG
     , hd.NOTE AS NOTE
     , hd.TL_BH AS TL_BH
     , hd.TL_TU AS TL_TU
     , hd.TL_KTTU AS TL_KTTU
     , hd.TL_TG AS TL_TG
     , hd.TL_TT AS TL_TT
     , hd.MA_NCC AS MA_NCC
     , hd.MA_NHANVIEN AS MA_NHANVIEN
     , hd.DBKEY AS DBKEY
FROM
  dmhd hd
INNER JOIN tblcontractstatus st
ON hd.STATUS_ID = st.ID
LEFT JOIN qryth_hd_pl
ON hd.HOP_DONG = qryth_hd_pl.HOP_DONG;
/*!40014 SET FOREIGN_KEY_CHECKS = @OLD_FOREIGN_KEY_CHECKS */;
