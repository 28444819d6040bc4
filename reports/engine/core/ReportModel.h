#pragma once
// What a report template holds: pages of bands, bands of objects (memos, pictures, QR codes,
// check boxes, gradients, rich text, charts, cross tables and the stored pictures of OLE objects).
// Geometry is in report units of 1/96 inch, measured from the band's top left corner; the paper
// and its margins are in millimetres.
#include "reports/engine/qrcode/QorCustomBarcode.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace rpt {

class Band;
class Page;

inline constexpr double UnitsPerMm = 96.0 / 25.4;

enum class BandKind { ReportTitle, PageHeader, GroupHeader, MasterData, GroupFooter, ReportSummary, PageFooter };

// The lines drawn around an object.
struct FrameLines
{
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 1.0;
    bool dotted = false;
    bool any() const { return left || top || right || bottom; }
};

class ReportObject
{
public:
    enum class Kind { Memo, Picture, QRCode, CheckBox, Gradient, RichText, Chart, CrossTab, Ole };
    virtual ~ReportObject() = default;
    virtual Kind kind() const = 0;

    QString name;
    QRectF bounds;        // within the band
    bool visible = true;
    int tag = 0;          // 1 money, 2 quantity: formatted by the program before printing
    Band *band = nullptr; // the band the object lies on
};

// A text with expressions in square brackets: "Trang [Page#] / [TotalPages]".
class MemoView : public ReportObject
{
public:
    Kind kind() const override { return Kind::Memo; }

    enum class FormatKind { Text, Numeric, DateTime };
    QString text;
    QString fontFamily = QStringLiteral("DejaVu Sans");
    double fontSize = 9.0;   // points
    bool bold = false;
    bool italic = false;
    int hAlign = 0;          // Qt::AlignLeft, AlignHCenter, AlignRight, AlignJustify
    int vAlign = 0;          // Qt::AlignTop, AlignVCenter, AlignBottom
    bool wordWrap = false;
    FrameLines frame;
    QColor color = Qt::black;
    QColor fill;             // invalid: transparent
    // How values of the expressions are shown: numbers with a pattern of the program's number
    // formatting ("%2.2n", "%2.0m"), dates and times with a date pattern ("dd/MM/yyyy").
    FormatKind formatKind = FormatKind::Text;
    QString formatString;
    bool hideZeros = false;
};

// A picture from a file (relative to the template's folder) or from an expression that gives
// the picture's bytes (a BLOB field) or a file name.
class PictureView : public ReportObject
{
public:
    Kind kind() const override { return Kind::Picture; }
    QString file;
    QString expression;
    bool keepAspectRatio = true;
};

// A QR code of a text that may come from a data field (dataSet, dataField), from an expression,
// or from the designed text with its bracketed expressions worked out per record; with symbology
// "code128" a Code 128 bar code, with "ean13" an EAN-13 bar code, of its expression, stretched
// over the object instead. The designed text is what the template holds: printing never changes it.
class QRCodeView : public ReportObject
{
public:
    Kind kind() const override { return Kind::QRCode; }
    // A payment code: the text is made from the payment data when it names an account.
    virtual bool IsNapas247() const { return false; }

    static constexpr double MaxFontSize = 9;
    QRCodeView();
    QString expression;
    QString text;
    QString dataSet;
    QString dataField;
    QString symbology;
    QColor color = Qt::black;    // the bar code's bars
    TQorBarcodeFormat format;    // colour, outline, corners, encoding and centre picture of a QR code
    int hAlign = 0;
    QString fontFamily = QStringLiteral("Arial");
    double FontSize() const { return m_fontSize; }
    void SetFontSize(double size) { m_fontSize = qMin(size, MaxFontSize); }

private:
    double m_fontSize = MaxFontSize;
};

// A NAPAS 247 payment QR code: bank, account, holder, amount and note are each a text whose
// bracketed expressions are worked out per record. Without an account the designed text shows.
class NapasQRCodeView : public QRCodeView
{
public:
    NapasQRCodeView();
    bool IsNapas247() const override { return true; }
    TQorNapas247Data data;
};

inline const QString QRCodeDefaultText = QStringLiteral("Tavrin QR code");
inline const QString NapasQRCodeDefaultText = QStringLiteral("Tavrin QR code for Napas247");

// An element of a kind the engine does not read that stands among pages or bands, as the
// template wrote it, with the number of pages (or of the page's bands) before it: a template saved
// again keeps it in its place.
struct KeptElementAt
{
    qsizetype after = 0;
    QString xml;
};

class Band
{
public:
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 0;
    QString dataSet;      // master data: the user name of the data set it walks
    QString condition;    // group header: the expression whose change starts a new group
    bool visible = true;
    bool startNewPage = false;
    Page *page = nullptr;
    std::vector<std::unique_ptr<ReportObject>> objects;
    // Elements of kinds the engine does not read, as the template wrote them: a template saved
    // again keeps them.
    QStringList keptElements;
};

class Page
{
public:
    QString name;
    QSizeF paperMm{210, 297};
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10; // mm
    bool landscape = false;
    // A page left out of the printed report: a layout a runner shows instead of another.
    bool visible = true;
    std::vector<std::unique_ptr<Band>> bands;
    // Elements of kinds the engine does not read, among the bands.
    QList<KeptElementAt> keptElements;

    QSizeF PaperSize() const { return landscape ? paperMm.transposed() : paperMm; }
    // The printable width in report units.
    double ContentWidth() const { return (PaperSize().width() - marginLeft - marginRight) * UnitsPerMm; }
};

QString BandKindName(BandKind kind);
bool BandKindFromName(const QString &name, BandKind &kind);

} // namespace rpt

// The add-in objects: check boxes, gradients, rich text, charts, cross tables, OLE pictures.
#include "reports/engine/core/ReportAddinModel.h"
