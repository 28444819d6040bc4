#pragma once
// The program's pictures: one image list, indexed as the menu rows' IMAGELIST_INDEX, for the
// command tree, the tabs and the menus; the card and voucher bars name their pictures by resource
// ("NEW_32", "EDIT_32", ...), which the same list answers. Every picture is an icon of one free
// icon theme, chosen by the program so that the desktop's theme changes nothing. Main thread
// only; a QGuiApplication must exist.
#include "platform/ui/ImageList.h"

#include <QIcon>
#include <QString>
#include <QStringView>

namespace ui {

// The icon theme the pictures come from (Debian's oxygen-icon-theme).
inline constexpr QStringView ProgramIconTheme = u"oxygen";

// Size of the list's images in logical pixels; Qt scales them on dense screens.
inline constexpr int ProgramImageSize = 16;

// The entries of the image list. 0 to 5 are the pictures of the menu rows' categories, 39 the
// command centres'; the others serve the main window's menus and the bars.
enum ProgramImageIndex : int {
    imgCatalogs = 0,        // lists of records: goods, customers, accounts
    imgVouchers = 1,        // the daily vouchers
    imgSearch = 2,
    imgReports = 3,
    imgBooks = 4,           // ledgers, detailed and summary books
    imgCharts = 5,          // revenue and group charts
    imgCreateDatabase = 6,
    imgBackup = 7,
    imgRestore = 8,
    imgDelete = 9,
    imgImport = 10,
    imgExport = 11,
    imgChoosePeriod = 12,
    imgNewPeriod = 13,
    imgPassword = 14,
    imgLogOff = 15,
    imgExit = 16,
    imgCompany = 17,
    imgVoucherSettings = 18,
    imgCatalogSettings = 19,
    imgSystemSettings = 20,
    imgGroups = 21,
    imgUsers = 22,
    imgPrinter = 23,
    imgCalculator = 24,
    imgMenuDesigner = 25,
    imgSpreadsheet = 26,
    imgCloseTab = 27,
    imgCloseAllTabs = 28,
    imgHelp = 29,
    imgOnlineHelp = 30,
    imgNew = 31,
    imgNewEasy = 32,
    imgEdit = 33,
    imgChoose = 34,
    imgJournal = 35,
    imgLayout = 36,
    imgRegister = 37,       // enter a voucher into a book
    imgRecord = 38,         // save a voucher
    imgCenters = 39,
    imgCancel = 40,
    imgClearFilter = 41,    // the filter bar's clear button
    imgFilter = 42,         // the filter bar's options button
    imgArrangeIcons = 43,   // the window menu's arrangements
    imgCascade = 44,
    imgTileOneAboveAnother = 45,
    imgTileSideBySide = 46,
    imgMinimizeAll = 47,
};

// The theme's icon name for image index; empty when the index has no entry.
QString ProgramImageName(int index);

// The program's image list, filled on first use. An index without an entry holds no image.
const ImageList &ProgramImages();

// The picture of image index; a null icon (no picture) for an index without an entry.
QIcon ProgramImage(int index);

// The picture of a bar button's resource name, compared without regard to case; a null icon for
// an empty or unknown name.
QIcon BarPicture(QStringView resourceName);

// The image index of a bar button's resource name; -1 when unknown.
int BarPictureIndex(QStringView resourceName);

// The highest index with an entry.
int ProgramImageHighIndex();

// Makes the program's icon theme the one QIcon::fromTheme reads, with the system's icon folders
// searched whatever the platform plugin offers.
void UseProgramIconTheme();

} // namespace ui
