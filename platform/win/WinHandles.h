#pragma once
// Handles: the 32-bit numbers by which windows, fonts, icons and brushes travel through the code
// that was written against window handles. A handle names one Qt object for good: once the
// object is gone every function treats the number as no handle, and no later object gets it,
// so a stale handle never reaches the wrong window or font. Main thread only.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace win {

using HWND = std::uint32_t;
using HGDIOBJ = std::uint32_t;
using HFONT = HGDIOBJ;
using HICON = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HRGN = HGDIOBJ;

// Windows. A widget gets its handle the first time one is asked for; 0 stands for no window.
HWND HandleOf(const QWidget *widget);
QWidget *WidgetOf(HWND hwnd);
bool IsWindow(HWND hwnd);

// The window the user works in: the open modal dialog when there is one, else the active
// top-level window; 0 when the program has none.
HWND GetActiveWindow();

// Control ids: a dialog finds its controls by number.
void SetDlgCtrlID(QWidget *control, int id);
int GetDlgCtrlID(const QWidget *control); // 0 when it has none
QWidget *DlgItem(const QWidget *dialog, int id); // the first control below dialog with that id
HWND GetDlgItem(HWND dialog, int id);

// Window classes: "#32770" for message boxes, "Button", "Static", "Edit" and
// "msctls_progress32" for their Qt counterparts, else the Qt class name.
void SetClassName(QWidget *window, const QString &className);
QString ClassNameOf(const QWidget *window);
QString GetClassName(HWND hwnd); // "" when hwnd is no window

// Fonts, icons and brushes. Each handle has one owner, who gives it back with DeleteObject (or
// DestroyIcon); the stock objects are shared and never deleted.
HFONT CreateFontHandle(const QFont &font);
HFONT GetStockGuiFont();
std::optional<QFont> FontOf(HFONT font);

HICON CreateIconHandle(const QIcon &icon);
QIcon IconOf(HICON icon); // a null icon when icon is no icon handle

HBRUSH CreateSolidBrush(std::uint32_t colorRef);
HBRUSH GetSysColorBrush(int index); // COLOR_BTNFACE; 0 for any other index
std::optional<QColor> BrushColorOf(HBRUSH brush);

// Regions: the shape of a window (win::SetWindowRgn).
HRGN CreateRegionHandle(const QRegion &region);
std::optional<QRegion> RegionOf(HRGN region);
bool SetRegionOf(HRGN region, const QRegion &value); // false when region is no region handle

bool DeleteObject(HGDIOBJ object); // false for a stock object or no live handle
bool DestroyIcon(HICON icon);

// The fonts, icons and brushes that exist and are no stock objects: a leak shows here.
int GdiObjectCount();

// A Windows colour value: red in the low byte, then green, then blue.
QColor ColorFromRef(std::uint32_t colorRef);
std::uint32_t RefFromColor(const QColor &color);

} // namespace win
