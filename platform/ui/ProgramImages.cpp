/*
 * Turns picture indexes and bar resource names into icons of one theme. Both lookups are plain
 * scans of constant tables: a resource name gives an index, and an index gives a theme icon name.
 * The icons themselves sit in a single list that the first request fills, after the icon theme has
 * been set. Later requests read that list by index, so changing the theme afterwards does not
 * refill it.
 */
#include "platform/ui/ProgramImages.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// Index to icon name: the one table behind every picture of the program. Names are those of
// the freedesktop naming rules where they exist, else the theme's own.
constexpr std::pair<int, const char *> IconNames[] = {
    {imgCatalogs, "x-office-address-book"},
    {imgVouchers, "accessories-text-editor"},
    {imgSearch, "edit-find"},
    {imgReports, "x-office-spreadsheet"},
    {imgBooks, "korg-journal"},
    {imgCharts, "view-statistics"},
    {imgCreateDatabase, "server-database"},
    {imgBackup, "document-save-all"},
    {imgRestore, "document-revert"},
    {imgDelete, "edit-delete"},
    {imgImport, "document-import"},
    {imgExport, "document-export"},
    {imgChoosePeriod, "view-calendar-month"},
    {imgNewPeriod, "go-jump-today"},
    {imgPassword, "dialog-password"},
    {imgLogOff, "system-log-out"},
    {imgExit, "application-exit"},
    {imgCompany, "view-bank"},
    {imgVoucherSettings, "document-properties"},
    {imgCatalogSettings, "configure"},
    {imgSystemSettings, "preferences-system"},
    {imgGroups, "system-users"},
    {imgUsers, "user-identity"},
    {imgPrinter, "document-print"},
    {imgCalculator, "accessories-calculator"},
    {imgMenuDesigner, "configure-toolbars"},
    {imgSpreadsheet, "application-vnd.ms-excel"},
    {imgCloseTab, "tab-close"},
    {imgCloseAllTabs, "project-development-close-all"},
    {imgHelp, "help-contents"},
    {imgOnlineHelp, "internet-web-browser"},
    {imgNew, "document-new"},
    {imgNewEasy, "list-add"},
    {imgEdit, "document-edit"},
    {imgChoose, "dialog-ok-apply"},
    {imgJournal, "view-pim-journal"},
    {imgLayout, "view-choose"},
    {imgRegister, "journal-new"},
    {imgRecord, "document-save"},
    {imgCenters, "view-list-icons"},
    {imgCancel, "dialog-cancel"},
    {imgClearFilter, "edit-clear"},
    {imgFilter, "view-filter"},
    {imgArrangeIcons, "view-list-details"},
    {imgCascade, "window-duplicate"},
    {imgTileOneAboveAnother, "view-split-top-bottom"},
    {imgTileSideBySide, "view-split-left-right"},
    {imgMinimizeAll, "go-bottom"},
};

// The bars' resource names. "CHOOSE_32" serves both the select and the refresh button.
constexpr std::pair<const char16_t *, int> BarPictures[] = {
    {u"NEW_32", imgNew},
    {u"NEWEASY_32", imgNewEasy},
    {u"EDIT_32", imgEdit},
    {u"DELETE_32", imgDelete},
    {u"CHOOSE_32", imgChoose},
    {u"HELP_32", imgHelp},
    {u"EXIT_32", imgExit},
    {u"JOURNAL_32", imgJournal},
    {u"LAYOUT_32", imgLayout},
    {u"REGISTER2_32", imgRegister},
    {u"REGISTER_32", imgRecord},
    {u"CANCEL_32", imgCancel},
    {u"CLEARFILTER_16", imgClearFilter},
    {u"FILTER_16", imgFilter},
};

} // namespace

// Returns at once when the theme is already in use, leaving the search paths alone, so repeated
// calls add no folders.
void UseProgramIconTheme()
{
    const QString theme = ProgramIconTheme.toString();
    if (QIcon::themeName() == theme)
        return;
    // Some platform plugins (offscreen among them) offer no system folders: add them.
    QStringList paths = QIcon::themeSearchPaths();
    const QStringList system =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                  QStandardPaths::LocateDirectory);
    // Appended after the existing paths, so folders already known keep their precedence, and a
    // path already listed is not repeated.
    for (const QString &path : system) {
        if (!paths.contains(path))
            paths.append(path);
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(theme);
}

QString ProgramImageName(int index)
{
    for (const auto &[entry, name] : IconNames) {
        if (entry == index)
            return QString::fromLatin1(name);
    }
    return QString();
}

// Compares every row, so the table need not be in index order. Starting from -1 means an empty
// table would leave the filling loop with nothing to do.
int ProgramImageHighIndex()
{
    int high = -1;
    for (const auto &entry : IconNames)
        high = std::max(high, entry.first);
    return high;
}

const ImageList &ProgramImages()
{
    static ImageList list;
    static bool filled = false;
    if (!filled) {
        filled = true;
        // Must come before the loop, whose fromTheme calls look names up in the current theme.
        UseProgramIconTheme();
        list.reset(QSize(ProgramImageSize, ProgramImageSize));
        // The bound is inclusive: a highest index of 47 makes 48 entries. An index without a name
        // still gets an empty icon, because skipping it would shift each later picture down one
        // place.
        for (int i = 0; i <= ProgramImageHighIndex(); ++i) {
            const QString name = ProgramImageName(i);
            list.addIcon(name.isEmpty() ? QIcon() : QIcon::fromTheme(name));
        }
    }
    return list;
}

QIcon ProgramImage(int index)
{
    return ProgramImages().icon(index);
}

// The whole name must match apart from case: "new_32" gives 31, while "NEW" gives -1.
int BarPictureIndex(QStringView resourceName)
{
    for (const auto &[name, index] : BarPictures) {
        if (resourceName.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

QIcon BarPicture(QStringView resourceName)
{
    const int index = BarPictureIndex(resourceName);
    // Unknown names stop here, so -1 never reaches the image list.
    return index < 0 ? QIcon() : ProgramImage(index);
}

} // namespace ui
