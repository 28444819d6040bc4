#pragma once
// The QR objects of a template at work: the text each prints for the current record, its centre
// picture, and its picture. A report that is being laid out reads values through its own
// context; the editors read them through ReportValueContext, over the rows the report's data
// sets stand on.
#include "reports/engine/core/ReportExpression.h"
#include "reports/engine/core/ReportModel.h"

#include <QImage>
#include <QSize>

namespace dac {
class DataSet;
}

namespace rpt {

class Report;

// Template elements of the two QR objects.
inline const QString QRElement = QStringLiteral("QRCode");
inline const QString NapasQRElement = QStringLiteral("QRcodeNapas247");
bool IsQRElement(QStringView name);

// The QR objects of the report's pages, in the template's order.
std::vector<QRCodeView *> QRObjects(const Report &report);

// Writes the QR objects' properties back into the template named path (the file it is read from),
// property by property where it differs from the object's default ("BarcodeFormat.RoundCorner",
// "BarcodeData.AccountCode", ...); everything else of the file stays as it is. Saved as the
// designer saves (StoreTemplate): into the user's own copy, the file before kept beside it, nothing
// replaced unless written whole. Throws qor::Error when the file cannot be read or written, or no
// longer holds those objects.
void SaveQRObjects(const Report &report, const QString &path);
// The format, text and payment properties of a QR object that differ from a new object of the
// same class, as attribute name and value, in the engine's order.
QList<std::pair<QString, QString>> QRPropertyDiff(const QRCodeView &qr);

// The field's value in the current row of the report's data set of that user name: null when
// the data set is closed or has no rows, a DECIMAL as a number. An unknown data set or field
// throws qor::Error naming it.
QVariant ReportFieldValue(const Report &report, const QString &dataSet, const QString &field);
// The same for a field already found: its column in the data set.
QVariant ReportCellValue(const dac::DataSet &ds, int index);

// The values a report shows outside a run: its variables, the current rows of its data sets,
// the program's functions; sums are 0.
class ReportValueContext final : public ExprContext
{
public:
    explicit ReportValueContext(Report &report) : m_report(report) {}
    QVariant Name(const QString &name, bool &found) override;
    QVariant Field(const QString &dataSet, const QString &field) override;
    QVariant Function(const QString &upperName, const QVariantList &args, bool &handled) override;
    QVariant Aggregate(const ExprNode &node) override;

private:
    Report &m_report;
    int m_depth = 0;
};

// "<name>" or "[name]": true with the inside in inside.
bool IsBracketedName(const QString &text, QString &inside);

// The text with each bracketed expression (nested brackets belong to the outer one) replaced by
// its value as text; a text without "[" as it is.
QString ExpandQRText(const QString &text, ExprContext &context);

// The text's value: expanded inside a report (a context), the text itself outside one.
QString QRTextValue(const QString &text, ExprContext *context);

// True when the text is a bracketed name of a field that a data set of the report has.
bool QRFieldIsValid(const Report &report, const QString &text);

// The payment a payment object asks for now: bank and account as text, holder and note without
// marks, the amount as a number read with "." whatever the program's decimal separator (0 when
// it is none). Throws qor::Error when the bank names a field and there is no report to read it.
TQorNapas247Input BuildNapasInput(const TQorNapas247Data &data, ExprContext *context);

// What a QR object prints for the current record: its data field's value, else its expression's,
// else its text expanded; a payment object with an account then prints the payment's text.
// The payment's errors ("Account is incorrect.", "BIN is incorrect.") are thrown.
struct QRPrintData
{
    QString text;
    TQorNapas247Input input;
};
QRPrintData QRObjectData(const QRCodeView &view, ExprContext &context);

// The centre picture the format names (brackets around the path removed): a picture file, or a
// picture field of a data set of the report. A null image when the name gives no picture.
QImage QRCentrePicture(const TQorBarcodeFormat &format, const Report *report);

// The object's picture of the text on a square of the shorter side of pixels; when the text
// gives no code, a picture that says "QR code error". Pictures of all QR objects are drawn one
// at a time.
QImage DrawQRObject(const QRCodeView &view, const QRPrintData &data, const QImage &centre, const QSize &pixels);

} // namespace rpt
