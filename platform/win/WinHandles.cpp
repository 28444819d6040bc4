/*
 * Gives Qt widgets and drawing objects the numeric handles that Windows-style code expects. A
 * widget's number, control id and class name are kept as dynamic properties on the widget itself,
 * with a table beside them for the way back from number to widget. Fonts, icons, brushes and
 * regions live by value in a second table, tagged with their kind, until DeleteObject removes
 * them. Both tables draw their numbers from nextHandle, so a window handle never names a drawing
 * object.
 */
#include "platform/win/WinHandles.h"

#include "platform/win/WinMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace win {

namespace {

const char *const HandleProperty = "win.hwnd";
const char *const CtrlIdProperty = "win.ctrlid";
const char *const ClassProperty = "win.class";

const char *const CounterProperty = "win.nexthandle";

// One counter for every kind, never reused: a stale number cannot name a new object. Kept on the
// application while one exists, so that a shared library with its own copy of this code (the
// exports for macros) hands out numbers from the same count.
std::uint32_t nextHandle()
{
    static std::uint32_t next = 0x10000;
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // A property not yet set reads as 0, so the first handle is 0x10004. If this copy stands
        // at 0x10004 and the application at 0x10020, the next is 0x10024, past both.
        const std::uint32_t shared = app->property(CounterProperty).value<std::uint32_t>();
        next = std::max(next, shared) + 4;
        app->setProperty(CounterProperty, QVariant::fromValue(next));
        return next;
    }
    next += 4;
    return next;
}

// Holds widgets without owning them; an entry leaves when its widget is destroyed.
QHash<HWND, QPointer<QWidget>> &windows()
{
    static QHash<HWND, QPointer<QWidget>> table;
    return table;
}

enum class GdiKind { Font, Icon, Brush, Region };

struct GdiObject
{
    GdiKind kind;
    QVariant value;
    // Stock objects are shared by their callers: DeleteObject refuses them and GdiObjectCount
    // leaves them out.
    bool stock = false;
};

QHash<HGDIOBJ, GdiObject> &gdiObjects()
{
    static QHash<HGDIOBJ, GdiObject> table;
    return table;
}

HGDIOBJ addGdiObject(GdiKind kind, const QVariant &value, bool stock = false)
{
    const HGDIOBJ handle = nextHandle();
    gdiObjects().insert(handle, GdiObject{kind, value, stock});
    return handle;
}

// Null for an unknown handle and for one of another kind, so a font handle passed as a brush finds
// nothing. The pointer leads into the table: use it before anything is added or deleted.
const GdiObject *gdiObject(HGDIOBJ handle, GdiKind kind)
{
    const auto it = gdiObjects().constFind(handle);
    return it != gdiObjects().constEnd() && it->kind == kind ? &*it : nullptr;
}

// The slot is the caller's static variable, 0 until the first call. Later calls return the same
// handle and ignore value, so a palette or font changed since then does not show.
HGDIOBJ stockObject(HGDIOBJ &slot, GdiKind kind, const QVariant &value)
{
    if (!slot)
        slot = addGdiObject(kind, value, true);
    return slot;
}

} // namespace

HWND HandleOf(const QWidget *widget)
{
    if (!widget)
        return 0;
    const QVariant known = widget->property(HandleProperty);
    // The number on the widget wins even when this copy's table lacks it; WidgetOf fills that gap
    // by searching.
    if (known.isValid())
        return known.value<HWND>();
    // Only a dynamic property is added, so callers holding a const widget can ask for its handle
    // too.
    auto *target = const_cast<QWidget *>(widget);
    const HWND handle = nextHandle();
    target->setProperty(HandleProperty, QVariant::fromValue(handle));
    windows().insert(handle, target);
    // The lambda captures the number, not the widget, which is already being destroyed when it
    // runs.
    QObject::connect(target, &QObject::destroyed, [handle] { windows().remove(handle); });
    return handle;
}

QWidget *WidgetOf(HWND hwnd)
{
    if (QWidget *known = windows().value(hwnd).data())
        return known;
    // allWidgets needs a QApplication; with a plain QCoreApplication, or none, there are no
    // widgets to search.
    if (!hwnd || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    // A window whose handle another copy of this code gave out (see nextHandle).
    for (QWidget *widget : QApplication::allWidgets()) {
        const QVariant own = widget->property(HandleProperty);
        if (own.isValid() && own.value<HWND>() == hwnd) {
            // Entered here so that the next lookup skips the search, with its own removal because
            // the other copy cleans only its own table.
            windows().insert(hwnd, widget);
            QObject::connect(widget, &QObject::destroyed, [hwnd] { windows().remove(hwnd); });
            return widget;
        }
    }
    return nullptr;
}

bool IsWindow(HWND hwnd)
{
    return WidgetOf(hwnd) != nullptr;
}

HWND GetActiveWindow()
{
    // A modal dialog goes first, even if another window is the active one. With neither, HandleOf
    // turns null into 0.
    if (QWidget *modal = QApplication::activeModalWidget())
        return HandleOf(modal);
    return HandleOf(QApplication::activeWindow());
}

void SetDlgCtrlID(QWidget *control, int id)
{
    control->setProperty(CtrlIdProperty, id);
}

int GetDlgCtrlID(const QWidget *control)
{
    // 0 stands both for no control and for a control that was given no id.
    return control ? control->property(CtrlIdProperty).toInt() : 0;
}

QWidget *DlgItem(const QWidget *dialog, int id)
{
    if (!dialog)
        return nullptr;
    // The search covers all descendants, so a control inside a nested panel or group is found as
    // well.
    const auto children = dialog->findChildren<QWidget *>();
    for (QWidget *child : children) {
        const QVariant own = child->property(CtrlIdProperty);
        // Without the isValid test, a child that has no id would read as 0 and match a search for
        // id 0.
        if (own.isValid() && own.toInt() == id)
            return child;
    }
    return nullptr;
}

HWND GetDlgItem(HWND dialog, int id)
{
    return HandleOf(DlgItem(WidgetOf(dialog), id));
}

void SetClassName(QWidget *window, const QString &className)
{
    window->setProperty(ClassProperty, className);
}

QString ClassNameOf(const QWidget *window)
{
    if (!window)
        return QString();
    // A name given with SetClassName comes before the names derived from the widget's type.
    const QVariant own = window->property(ClassProperty);
    if (own.isValid())
        return own.toString();
    if (qobject_cast<const QProgressBar *>(window))
        return QStringLiteral("msctls_progress32");
    // Tests by base class: push buttons, check boxes and radio buttons all answer "Button".
    if (qobject_cast<const QAbstractButton *>(window))
        return QStringLiteral("Button");
    if (qobject_cast<const QLabel *>(window))
        return QStringLiteral("Static");
    if (qobject_cast<const QLineEdit *>(window))
        return QStringLiteral("Edit");
    return QString::fromLatin1(window->metaObject()->className());
}

QString GetClassName(HWND hwnd)
{
    return ClassNameOf(WidgetOf(hwnd));
}

HFONT CreateFontHandle(const QFont &font)
{
    return addGdiObject(GdiKind::Font, QVariant::fromValue(font));
}

HFONT GetStockGuiFont()
{
    static HGDIOBJ slot = 0;
    return stockObject(slot, GdiKind::Font,
                       QVariant::fromValue(QFontDatabase::systemFont(QFontDatabase::GeneralFont)));
}

std::optional<QFont> FontOf(HFONT font)
{
    const GdiObject *object = gdiObject(font, GdiKind::Font);
    if (!object)
        return std::nullopt;
    // The caller gets a value of its own; changing it leaves the stored font as it was.
    return object->value.value<QFont>();
}

HICON CreateIconHandle(const QIcon &icon)
{
    return addGdiObject(GdiKind::Icon, QVariant::fromValue(icon));
}

QIcon IconOf(HICON icon)
{
    const GdiObject *object = gdiObject(icon, GdiKind::Icon);
    return object ? object->value.value<QIcon>() : QIcon();
}

HBRUSH CreateSolidBrush(std::uint32_t colorRef)
{
    return addGdiObject(GdiKind::Brush, QVariant::fromValue(ColorFromRef(colorRef)));
}

HBRUSH GetSysColorBrush(int index)
{
    if (index != COLOR_BTNFACE)
        return 0;
    // One slot is enough because only COLOR_BTNFACE gets this far.
    static HGDIOBJ slot = 0;
    return stockObject(slot, GdiKind::Brush,
                       QVariant::fromValue(QApplication::palette().color(QPalette::Button)));
}

std::optional<QColor> BrushColorOf(HBRUSH brush)
{
    const GdiObject *object = gdiObject(brush, GdiKind::Brush);
    if (!object)
        return std::nullopt;
    return object->value.value<QColor>();
}

HRGN CreateRegionHandle(const QRegion &region)
{
    return addGdiObject(GdiKind::Region, QVariant::fromValue(region));
}

std::optional<QRegion> RegionOf(HRGN region)
{
    const GdiObject *object = gdiObject(region, GdiKind::Region);
    if (!object)
        return std::nullopt;
    return object->value.value<QRegion>();
}

bool SetRegionOf(HRGN region, const QRegion &value)
{
    const auto it = gdiObjects().find(region);
    if (it == gdiObjects().end() || it->kind != GdiKind::Region)
        return false;
    // The region changes under the same handle, so code that holds the number sees the new shape
    // at its next RegionOf.
    it->value = QVariant::fromValue(value);
    return true;
}

bool DeleteObject(HGDIOBJ object)
{
    const auto it = gdiObjects().find(object);
    // Deleting twice answers false the second time, and since numbers are not reused it cannot hit
    // a newer object.
    if (it == gdiObjects().end() || it->stock)
        return false;
    gdiObjects().erase(it);
    return true;
}

bool DestroyIcon(HICON icon)
{
    // The kind is checked first, so the handle of a font or brush is refused and stays in the
    // table.
    return gdiObject(icon, GdiKind::Icon) && DeleteObject(icon);
}

int GdiObjectCount()
{
    int count = 0;
    for (const GdiObject &object : std::as_const(gdiObjects()))
        count += object.stock ? 0 : 1;
    return count;
}

QColor ColorFromRef(std::uint32_t colorRef)
{
    // Red is the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255. The top byte is
    // ignored.
    return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}

std::uint32_t RefFromColor(const QColor &color)
{
    // Red 255, green 128, blue 0 gives 0x000080FF. Alpha is dropped, so a translucent color comes
    // back opaque from ColorFromRef.
    return std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8)
        | (std::uint32_t(color.blue()) << 16);
}

} // namespace win
