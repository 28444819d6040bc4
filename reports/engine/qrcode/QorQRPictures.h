#pragma once
// Pictures for QR codes (centre picture, brand picture, bank logo) from a file or a web link, and
// the folder where downloaded bank logos are kept.
#include <QImage>
#include <QString>

// The user's QR folder: roaming application data + "/QorQRCODE/", made (with its parents) when
// create is set and it is missing.
QString GetQRcodeFolder(bool create);

// A picture from a path: a relative path is taken against root when root is set ("\" read as "/",
// letter case not minded); an existing file is read. A path beginning "http://" or "https://"
// (any case) is downloaded when the computer is online (a shared Google Drive link through its
// download link). A null image when nothing gives a picture.
QImage LoadQRPicture(const QString &path, const QString &root);

// A picture downloaded from a link: at most 4 MiB, within the time-out, and only when the answer
// is a picture. A null image otherwise, or when the computer is offline.
QImage DownloadQRPicture(const QString &link, int timeoutMs = 10000);

// The bank logo kept for a bank short name in the QR folder's "images" folder, fetched from the
// logo link and stored when missing. The file's name is made of the name's ASCII letters and
// digits only (upper-cased); a name without any gives no cached file.
QImage CachedBankLogo(const QString &bankShortName, const QString &logoLink);
