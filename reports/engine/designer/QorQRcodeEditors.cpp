/*
 * Edits the QR code objects of a report: a chooser lists them, a form with a live preview edits
 * one of them, a subclass adds bank payment fields, and a small memo edits plain text. Controls
 * flow through ReadControls into FBarcode, with expressions evaluated, for the preview, and
 * through SaveToView into the report's object with the expressions as typed. FEventsEnabled holds
 * change handlers back while code fills the controls. Form editors need construct() after creation
 * and before they are shown. Accepting in done() writes the object, and the chooser then saves the
 * report file.
 */
#include "reports/engine/designer/QorQRcodeEditors.h"

#include "controls/QorMsgBox.h"
#include "platform/core/QorError.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/core/ReportQRObjects.h"
#include "reports/engine/qrcode/QorBankListDownload.h"
#include "reports/engine/qrcode/QorBankTables.h"
#include "util/QorNetworkHost.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString AskSaveObject = QStringLiteral("Bạn có muốn lưu những thay đổi vào đối tượng không?");

// Windows colour values (red in the low byte), as the format keeps them.
QColor EditorColourOf(std::uint32_t value)
{
    // For example 0x000080 gives red 128, green 0 and blue 0, which is the table's Maroon.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// A name for the colour box with its value, kept in the same red-low byte order that
// EditorColourOf takes apart.
struct NamedColour
{
    const char *name;
    std::uint32_t value;
};
// The order here is the order in the colour box. The value goes along as item data, and
// SelectColour and the readers work by that data, so names and order can change without touching
// stored colours.
constexpr NamedColour StandardColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},  {"White", 0xFFFFFF},
};

// A 16 by 16 icon filled with the colour and framed, so that white still shows against the list's
// background.
QIcon Swatch(std::uint32_t value)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(EditorColourOf(value));
    // A one-pixel outline reaches one pixel past the given size, so 15 covers pixels 0 to 15. The
    // temporary painter ends with this statement, before the pixmap goes into the icon.
    QPainter(&pixmap).drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// Selects by value, not by name. A colour outside the table gets an item of its own, so opening an
// object with such a colour and saving it keeps the colour.
void SelectColour(QComboBox *box, std::uint32_t value)
{
    int index = box->findData(value);
    if (index < 0) {
        // The label is the value as eight hex digits: 0x00C0FF becomes "$0000C0FF".
        box->addItem(Swatch(value), QStringLiteral("$%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(), value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// A whole number of the text; the default when it is none.
int IntOf(const QString &text, int defaultValue)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

// Reads a measure and holds it in the 16 bits the format takes: "70000" gives 65535, "-5" gives 0,
// and text that is no number gives the default.
quint16 MeasureOf(const QString &text, int defaultValue)
{
    return quint16(qBound(0, IntOf(text, defaultValue), 0xFFFF));
}

// The bank list of the built-in table, in its order.
TQorBankList BuiltInBanks()
{
    TQorBankList banks;
    for (int row = 0; row < BankInfoRowCount; ++row)
        banks.append({BankInfoCell(row, bcCode), BankInfoCell(row, bcShortName), BankInfoCell(row, bcBin),
                      BankInfoCell(row, bcName), BankInfoCell(row, bcSwiftCode), BankInfoCell(row, bcUrlLogo)});
    return banks;
}

// The text of whichever of the three editor kinds the control is; null or another kind of widget
// gives an empty string.
QString EditorTextOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        return memo->toPlainText();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    return {};
}

// "[expression]" in place of the control's selection; an expression in angle brackets loses them.
void ReplaceSelection(QWidget *control, QString expression)
{
    // The count keeps compound expressions whole: <Data."Name"> goes in as [Data."Name"], while
    // <A> + <B> also starts and ends with brackets but has two of them and stays as it is.
    if (expression.startsWith(u'<') && expression.endsWith(u'>') && expression.count(u'<') == 1)
        expression = expression.mid(1, expression.size() - 2);
    const QString inserted = u'[' + expression + u']';
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->insert(inserted);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->insertPlainText(inserted);
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->lineEdit())
        combo->lineEdit()->insert(inserted);
}

// Closing with changes not kept: Yes closes as OK, No as it was asked, Cancel (false) stays.
bool AskToKeepChanges(const QString &question, int &result)
{
    // The result is changed on Yes alone, so on No the caller closes with the code it came with.
    // The default branch takes Cancel and whatever else the box returns as a wish to stay.
    switch (MsgBox(question, win::MB_YESNOCANCEL | win::MB_ICONQUESTION)) {
    case win::IDYES:
        result = QDialog::Accepted;
        return true;
    case win::IDNO:
        return true;
    default:
        return false;
    }
}

} // namespace

// Lets the user pick a variable, a data set or a field, or type an expression. Returns the trimmed
// text, or an empty string on cancel, so callers treat empty as nothing to insert. Without a
// report the list is empty and typing still works.
QString PickReportExpression(QWidget *owner, rpt::Report *report, const QString &initial)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Expression/Công thức"));
    auto *list = new QListWidget(&dialog);
    auto *edit = new QLineEdit(initial, &dialog);
    if (report) {
        for (const QString &name : report->VariableNames())
            list->addItem(name);
        // Several bands can share a data set, so a name goes in when the list doesn't hold it yet.
        for (const auto &page : report->Pages())
            for (const auto &band : page->bands)
                if (!band->dataSet.isEmpty() && list->findItems(band->dataSet, Qt::MatchExactly).isEmpty())
                    list->addItem(band->dataSet);
    }
    // The fields of every data set the report has bound.
    if (report) {
        QStringList fields;
        for (const rpt::ReportDataSet *slot : report->DataSets()) {
            // Expressions name a data set by its UserName, so a slot without one, or without a
            // bound data set, has no fields to offer.
            if (!slot || !slot->DataSet || slot->UserName.isEmpty())
                continue;
            // Fields are offered in the form <Set."Field">; ReplaceSelection later changes the
            // angle brackets for square ones.
            for (const auto &def : slot->DataSet->FieldDefs())
                fields << QStringLiteral("<%1.\"%2\">").arg(slot->UserName, def.name);
        }
        list->addItems(fields);
    }
    // Choosing an item replaces the whole line, including what was typed there. A double click
    // makes the item current first, so accepting then returns that item.
    QObject::connect(list, &QListWidget::currentTextChanged, edit, &QLineEdit::setText);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), &dialog);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    if (ui::runModal(dialog) != QDialog::Accepted)
        return {};
    return edit->text().trimmed();
}

// ---------------------------------------------------------------------------------------------

TfrmQorMemoEditor::TfrmQorMemoEditor(QWidget *parent, rpt::Report *report) : QDialog(parent), FReport(report)
{
    setObjectName(QStringLiteral("frmQorMemoEditor"));
    setWindowTitle(QStringLiteral("Tavrin Text Editor"));
    auto *bar = new QToolBar(this);
    ExprB = new QToolButton(bar);
    ExprB->setText(QStringLiteral("Expr"));
    ExprB->setToolTip(QStringLiteral("Insert Expression"));
    CancelB = new QToolButton(bar);
    CancelB->setText(QStringLiteral("Cancel"));
    CancelB->setToolTip(QStringLiteral("Cancel"));
    OkB = new QToolButton(bar);
    OkB->setText(QStringLiteral("OK"));
    OkB->setToolTip(QStringLiteral("OK"));
    bar->addWidget(ExprB);
    bar->addWidget(CancelB);
    bar->addWidget(OkB);
    Memo = new QPlainTextEdit(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(Memo);
    resize(480, 320);
    // There is nothing to keep until the memo changes; textChanged below turns the button on.
    OkB->setEnabled(false);

    connect(Memo, &QPlainTextEdit::textChanged, this, [this] {
        FModified = true;
        OkB->setEnabled(true);
    });
    connect(ExprB, &QToolButton::clicked, this, [this] {
        const QString expression = PickReportExpression(this, FReport, QString());
        if (!expression.isEmpty())
            ReplaceSelection(Memo, expression);
    });
    connect(OkB, &QToolButton::clicked, this, &QDialog::accept);
    connect(CancelB, &QToolButton::clicked, this, &QDialog::reject);
    // Enter alone starts a new line in the memo, so accepting needs Ctrl with it. Return is the
    // key of the main block and Enter that of the number pad.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QDialog::accept);
}

// Puts the starting text in. The flags are reset after setPlainText, because that call fires
// textChanged, which would mark the untouched text as modified.
void TfrmQorMemoEditor::SetText(const QString &text)
{
    Memo->setPlainText(text);
    FModified = false;
    OkB->setEnabled(false);
}

QString TfrmQorMemoEditor::Text() const
{
    return Memo->toPlainText();
}

// Accepting, rejecting and closing the window come through here, so the question about unsaved
// text is asked in one place. A Yes turns the result into Accepted. The text isn't written
// anywhere here: the caller reads Text() after an accepted run.
void TfrmQorMemoEditor::done(int result)
{
    if (result != QDialog::Accepted && FModified && !AskToKeepChanges(QStringLiteral("Do you want to save changes?"), result))
        return;
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------

bool TfrmQorQRcodeEditorForm::Edit(QWidget *owner, rpt::QRCodeView &view, rpt::Report *report)
{
    // The kind of the object picks the editor. The cast relies on IsNapas247() being true just for
    // a NapasQRCodeView.
    std::unique_ptr<TfrmQorQRcodeEditorForm> dialog;
    if (view.IsNapas247())
        dialog = std::make_unique<TfrmQorQRcodeNapas247EditorForm>(owner, static_cast<rpt::NapasQRCodeView &>(view), report);
    else
        dialog = std::make_unique<TfrmQorQRcodeEditorForm>(owner, view, report);
    // Must come after the constructor and before the dialog is shown, since it creates the
    // controls.
    dialog->construct();
    return ui::runModal(*dialog) == QDialog::Accepted;
}

TfrmQorQRcodeEditorForm::TfrmQorQRcodeEditorForm(QWidget *parent, rpt::QRCodeView &view, rpt::Report *report)
    : QDialog(parent), FView(view), FReport(report)
{
    setObjectName(QStringLiteral("frmQorQRcodeEditorForm"));
    setWindowTitle(QStringLiteral("Tavrin QRcode Editor"));
}

// Second stage of creation. It calls virtual methods, which from the base constructor would not
// reach the overrides of the derived editor.
void TfrmQorQRcodeEditorForm::construct()
{
    BuildControls();
    // The barcode's mode is set before loading, because LoadFromView keeps the encoding chosen
    // here.
    SetupBarcode();
    // Opening: the object's values, then one preview; nothing is changed yet.
    FEventsEnabled = false;
    LoadFromView();
    // UpdatePreview returns early while events are off, so they must be on for the first picture.
    FEventsEnabled = true;
    UpdatePreview();
    // The preview has just enabled this button, so the clean state can be set only after it.
    // done() goes by the button when it decides whether to ask.
    cmdOk->setEnabled(false);
    FModified = false;
}

// Creates the controls, connects them and lays them out. The derived editor calls this first and
// builds on acFX and the main layout made here.
void TfrmQorQRcodeEditorForm::BuildControls()
{
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);

    grpPreview = new QGroupBox(QStringLiteral("QR code Preview"), this);
    imgQrCode = new QLabel(grpPreview);
    imgQrCode->setObjectName(QStringLiteral("imgQrCode"));
    // UpdatePreview draws the code into a rectangle of this label's size, so the fixed size also
    // sets the size of the drawn picture.
    imgQrCode->setFixedSize(200, 200);
    imgQrCode->setAlignment(Qt::AlignCenter);
    imgQrCode->setToolTip(QStringLiteral("Double click to update QR code"));
    // A label has no double-click signal, so eventFilter watches for it.
    imgQrCode->installEventFilter(this);
    pnBarcodeImage = new QLabel(QStringLiteral("No QR code"), grpPreview);
    pnBarcodeImage->setAlignment(Qt::AlignCenter);
    auto *previewLayout = new QVBoxLayout(grpPreview);
    previewLayout->addWidget(imgQrCode, 0, Qt::AlignCenter);
    previewLayout->addWidget(pnBarcodeImage);

    lblText = new QLabel(QStringLiteral("&Text:"), this);
    edtText = new QPlainTextEdit(this);
    edtText->setToolTip(QStringLiteral("Chuỗi văn bản để tạo QR code"));
    edtText->setMaximumHeight(90);
    edtText->installEventFilter(this);
    lblText->setBuddy(edtText);
    imgFx = new QToolButton(this);
    imgFx->setText(QStringLiteral("fx"));
    imgFx->setToolTip(QStringLiteral("Mở form điền công thức"));

    grpFormat = new QGroupBox(QStringLiteral("Định dạng QR code"), this);
    cbColor = new QComboBox(grpFormat);
    cbColor->setToolTip(QStringLiteral("Màu của QR code"));
    for (const NamedColour &c : StandardColours)
        cbColor->addItem(Swatch(c.value), QString::fromLatin1(c.name), c.value);
    edtOutlineWidth = new QLineEdit(QStringLiteral("1"), grpFormat);
    edtOutlineWidth->setToolTip(QStringLiteral("Độ dày cửa đường bao viền"));
    edtOutlineCorner = new QLineEdit(QStringLiteral("15"), grpFormat);
    edtOutlineCorner->setToolTip(QStringLiteral("Mức độ làm tròn 4 góc"));
    edtOutlineWithMargin = new QLineEdit(QStringLiteral("3"), grpFormat);
    edtOutlineWithMargin->setToolTip(
        QStringLiteral("Nếu là 0 thì không có bao viền, > 0 có bao viền và khoảng cách với QR code"));
    edtPicturePath = new QLineEdit(grpFormat);
    edtPicturePath->setToolTip(QStringLiteral("Ảnh nằm chính giữa QR code"));
    QAction *browse = edtPicturePath->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
    edtPicturePath->installEventFilter(this);
    auto *formatLayout = new QFormLayout(grpFormat);
    formatLayout->addRow(QStringLiteral("Co&lor:"), cbColor);
    formatLayout->addRow(QStringLiteral("Outline &Width:"), edtOutlineWidth);
    formatLayout->addRow(QStringLiteral("&Round Corner:"), edtOutlineCorner);
    formatLayout->addRow(QStringLiteral("O&utline and margin:"), edtOutlineWithMargin);
    formatLayout->addRow(QStringLiteral("Ảnh giữa:"), edtPicturePath);

    acESC = new QAction(QStringLiteral("Cancel"), this);
    acFX = new QAction(QStringLiteral("Expression/Công thức"), this);
    addAction(acFX);
    for (QWidget *w : {static_cast<QWidget *>(edtText), static_cast<QWidget *>(edtPicturePath)}) {
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(acFX);
    }
    connect(acESC, &QAction::triggered, this, &QDialog::reject);
    // The menu belongs to the control that has the focus; with no focus widget InsertExpression
    // falls back on FLastFocus.
    connect(acFX, &QAction::triggered, this, [this] { InsertExpression(focusWidget()); });
    connect(imgFx, &QToolButton::clicked, this, [this] {
        // Focus goes to the text first, so it is also the control remembered in FLastFocus.
        edtText->setFocus();
        InsertExpression(edtText);
    });
    // Remembers the last focused control of this dialog for InsertExpression. imgFx is left out
    // because pressing it must not replace the editor it serves, and isAncestorOf leaves out
    // controls of other windows, such as the expression dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != imgFx && isAncestorOf(now))
            FLastFocus = now;
    });

    // Changes: the colour and the numbers update the preview at once when they differ from it;
    // the picture path and the text when they are left.
    connect(cbColor, &QComboBox::currentIndexChanged, this, [this] {
        if (FEventsEnabled)
            UpdateIfDiffers(cbColor->currentData().toUInt() != FBarcode.BarcodeFormat().Color());
    });
    // Connects a number field to the getter of its value in the format. With a width of 1, typing
    // "2" redraws, while "01" still reads as 1 and only marks the object as modified.
    auto number = [this](QLineEdit *edit, quint16 (TQorBarcodeFormat::*get)() const) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit, get] {
            if (!FEventsEnabled)
                return;
            SetModified();
            UpdateIfDiffers(IntOf(edit->text(), 0) != int((FBarcode.BarcodeFormat().*get)()));
        });
    };
    number(edtOutlineWidth, &TQorBarcodeFormat::OutlineWidth);
    number(edtOutlineCorner, &TQorBarcodeFormat::RoundCorner);
    number(edtOutlineWithMargin, &TQorBarcodeFormat::OutlineWithMargin);
    WatchEdit(edtPicturePath, false);
    // Comes on Enter or when the field loses focus, so a half-typed path isn't loaded as a
    // picture.
    connect(edtPicturePath, &QLineEdit::editingFinished, this, [this] {
        UpdateIfDiffers(edtPicturePath->text() != FBarcode.BarcodeFormat().PicturePath());
    });
    connect(browse, &QAction::triggered, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                          QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (file.isEmpty())
            return;
        edtPicturePath->setText(file);
        // Setting the text from code doesn't fire editingFinished, so the preview is asked for
        // here.
        UpdatePreview();
    });
    connect(edtText, &QPlainTextEdit::textChanged, this, [this] {
        if (FEventsEnabled)
            SetModified();
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // Tells done() that a button closed the form, so it doesn't ask. accept() then leads to
        // done(), which applies the values.
        FAllowClose = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        FAllowClose = true;
        // Goes straight to the base class: Cancel drops the changes without the question. Esc and
        // the window's close button go through done() instead and may ask.
        QDialog::done(QDialog::Rejected);
    });

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(lblText);
    textRow->addStretch();
    textRow->addWidget(imgFx);
    auto *pnBarcode = new QVBoxLayout;
    pnBarcode->addLayout(textRow);
    pnBarcode->addWidget(edtText);
    pnBarcode->addWidget(grpFormat);
    auto *top = new QHBoxLayout;
    top->addLayout(pnBarcode, 1);
    top->addWidget(grpPreview, 0, Qt::AlignVCenter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addSpacing(10);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    // The derived editor finds the layout by this name to put its payment group on top; change
    // both together.
    layout->setObjectName(QStringLiteral("mainLayout"));
    layout->addLayout(top);
    layout->addLayout(buttons);
}

// Marks the object as modified on a change made by the user. With updateOnChange false the preview
// is left to another handler, such as editingFinished.
void TfrmQorQRcodeEditorForm::WatchEdit(QLineEdit *edit, bool updateOnChange)
{
    connect(edit, &QLineEdit::textChanged, this, [this, updateOnChange] {
        if (!FEventsEnabled)
            return;
        SetModified();
        if (updateOnChange)
            UpdatePreview();
    });
}

void TfrmQorQRcodeEditorForm::UpdateIfDiffers(bool differs)
{
    if (FEventsEnabled && differs)
        UpdatePreview();
}

// Adds reactions to clicks and focus without taking events away: the base class's answer is
// returned, so the controls still handle them as usual.
bool TfrmQorQRcodeEditorForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double click redraws without a check for differences, which also picks up values that
    // changed outside the form.
    if (watched == imgQrCode && event->type() == QEvent::MouseButtonDblClick)
        UpdatePreview();
    else if (watched == edtPicturePath && event->type() == QEvent::MouseButtonDblClick)
        InsertExpression(edtPicturePath);
    else if (watched == edtText && event->type() == QEvent::FocusOut && FEventsEnabled)
        UpdateIfDiffers(EvaluateText(edtText->toPlainText()) != FBarcode.Text());
    return QDialog::eventFilter(watched, event);
}

// Tells UpdatePreview whether there is anything to draw. The payment editor replaces the test, as
// its code doesn't depend on this text.
bool TfrmQorQRcodeEditorForm::HasData()
{
    return !FBarcode.Text().isEmpty();
}

void TfrmQorQRcodeEditorForm::SetModified()
{
    // done() looks at the OK button and not at this flag, so the two must be set together.
    FModified = true;
    // Typing counts as a change the user may want to keep: closing asks from then on.
    cmdOk->setEnabled(true);
}

// Runs after ReadControls, so the format already has the path from the form. The report goes along
// for finding the picture.
void TfrmQorQRcodeEditorForm::LoadCenterPicture()
{
    TQorBarcodeFormat &format = FBarcode.BarcodeFormat();
    const QImage picture = rpt::QRCentrePicture(format, FReport);
    if (!picture.isNull())
        format.SetPicture(picture);
}

// Reads the controls into FBarcode and draws it, or shows the "No QR code" label when there is no
// data or drawing fails. A failure while reading leaves the earlier picture in place.
void TfrmQorQRcodeEditorForm::UpdatePreview()
{
    // Set before the check of FEventsEnabled, so a call while events are off enables the button
    // too; construct() turns it off after loading.
    cmdOk->setEnabled(true);
    if (!FEventsEnabled)
        return;
    try {
        // Evaluating expressions can throw. The error is shown here, since the callers are mostly
        // Qt handlers, which exceptions must not leave.
        ReadControls();
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_OK | win::MB_ICONERROR);
        return;
    }
    QImage bitmap;
    bool drawn = false;
    if (HasData()) {
        LoadCenterPicture();
        try {
            drawn = FBarcode.GetBarcode(QRect(0, 0, imgQrCode->width(), imgQrCode->height()), bitmap);
        } catch (const std::exception &e) {
            MsgBox(QString::fromUtf8(e.what()), win::MB_OK | win::MB_ICONERROR);
        }
    }
    // Exactly one of the two is in view: the picture, or the label that says there is none.
    if (drawn) {
        pnBarcodeImage->hide();
        imgQrCode->setPixmap(QPixmap::fromImage(bitmap));
    } else {
        imgQrCode->clear();
        pnBarcodeImage->show();
    }
}

// The value the text has in the report, used for the preview and for comparing with FBarcode.
// Without a report the text stands for itself.
QString TfrmQorQRcodeEditorForm::EvaluateText(const QString &text)
{
    if (!FReport)
        return text;
    rpt::ReportValueContext context(*FReport);
    return rpt::QRTextValue(text, &context);
}

// Form to FBarcode, for the preview alone; the report's object isn't touched. The fallbacks 1, 1
// and 10 for text that is no number match those in SaveToView, so what is previewed is what gets
// saved.
void TfrmQorQRcodeEditorForm::ReadControls()
{
    TQorBarcodeFormat &format = FBarcode.BarcodeFormat();
    format.SetColor(cbColor->currentData().toUInt());
    format.SetOutlineWithMargin(MeasureOf(edtOutlineWithMargin->text(), 1));
    format.SetOutlineWidth(MeasureOf(edtOutlineWidth->text(), 1));
    format.SetRoundCorner(MeasureOf(edtOutlineCorner->text(), 10));
    format.SetPicturePath(edtPicturePath->text());
    // The evaluated text goes into the barcode, while SaveToView stores the expression itself.
    FBarcode.SetText(EvaluateText(edtText->toPlainText()));
}

// Sets the barcode's fixed mode once, before values are loaded. The payment editor calls this and
// then overrides the Napas flag and the encoding.
void TfrmQorQRcodeEditorForm::SetupBarcode()
{
    FBarcode.AutoUpdate = false;
    FBarcode.DispalyControl = imgQrCode;
    FBarcode.FixedStyle = true;
    FBarcode.SetIsNapas247(false);
    FBarcode.BarcodeFormat().SetQRcodeEncoding(qrAuto);
}

// Object to form and to FBarcode. Runs with FEventsEnabled false, otherwise filling the first
// field would read the others back half loaded.
void TfrmQorQRcodeEditorForm::LoadFromView()
{
    const TQorBarcodeFormat &format = FView.format;
    SelectColour(cbColor, format.Color());
    edtOutlineWidth->setText(QString::number(format.OutlineWidth()));
    edtOutlineCorner->setText(QString::number(format.RoundCorner()));
    edtOutlineWithMargin->setText(QString::number(format.OutlineWithMargin()));
    edtPicturePath->setText(format.PicturePath());
    edtText->setPlainText(FView.text);
    // Kept across Assign, so the encoding chosen in SetupBarcode holds whatever the object's own
    // format says.
    const TQRCodeEncoding encoding = FBarcode.BarcodeFormat().QRcodeEncoding();
    FBarcode.BarcodeFormat().Assign(format);
    FBarcode.BarcodeFormat().SetQRcodeEncoding(encoding);
}

// Form to object, with the text as typed: an expression must stay an expression, to be evaluated
// again when the report runs.
void TfrmQorQRcodeEditorForm::SaveToView()
{
    TQorBarcodeFormat &format = FView.format;
    format.SetColor(cbColor->currentData().toUInt());
    format.SetOutlineWithMargin(MeasureOf(edtOutlineWithMargin->text(), 1));
    format.SetOutlineWidth(MeasureOf(edtOutlineWidth->text(), 1));
    format.SetRoundCorner(MeasureOf(edtOutlineCorner->text(), 10));
    format.SetPicturePath(edtPicturePath->text());
    FView.text = edtText->toPlainText();
}

// Writes the object and returns the form to its unchanged state; done() calls it for an accepted
// result.
void TfrmQorQRcodeEditorForm::Apply()
{
    SaveToView();
    cmdOk->setEnabled(false);
    FModified = false;
}

// Puts a picked expression into the control, or into the last focused one when none is given.
// Controls that are not one of the three text kinds are passed over without opening the dialog.
void TfrmQorQRcodeEditorForm::InsertExpression(QWidget *control)
{
    if (!control)
        control = FLastFocus;
    if (!qobject_cast<QLineEdit *>(control) && !qobject_cast<QPlainTextEdit *>(control)
        && !qobject_cast<QComboBox *>(control))
        return;
    const QString expression = PickReportExpression(this, FReport, EditorTextOf(control));
    if (!expression.isEmpty())
        ReplaceSelection(control, expression);
}

void TfrmQorQRcodeEditorForm::done(int result)
{
    // Asks when something other than the two buttons closes the form and there are changes. Cancel
    // in the question returns before anything is written or closed.
    if (result != QDialog::Accepted && !FAllowClose && cmdOk->isEnabled() && !AskToKeepChanges(AskSaveObject, result))
        return;
    // Tested after the question, because a Yes has changed the result: Esc followed by Yes arrives
    // as Accepted, the object is written and Edit returns true.
    if (result == QDialog::Accepted)
        Apply();
    FAllowClose = false;
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------

TfrmQorQRcodeNapas247EditorForm::TfrmQorQRcodeNapas247EditorForm(QWidget *parent, rpt::NapasQRCodeView &view,
                                                                 rpt::Report *report)
    : TfrmQorQRcodeEditorForm(parent, view, report), BankListHost(BankListServiceHost), FNapas(view),
      FBankList(BuiltInBanks())
{
    setObjectName(QStringLiteral("frmQorQRcodeNapas247EditorForm"));
    setWindowTitle(QStringLiteral("Tavrin QRcode for Napas247 Editor"));
}

// Adds the payment group to the base form. The base part goes first, since the code below uses its
// acFX action and its layout.
void TfrmQorQRcodeNapas247EditorForm::BuildControls()
{
    TfrmQorQRcodeEditorForm::BuildControls();
    auto *group = new QGroupBox(QStringLiteral("Thông tin thanh toán"), this);
    cbBank = new QComboBox(group);
    // Editable because the bank may also be an expression or a name outside the list; NoInsert
    // keeps such text from becoming an item when Enter is pressed.
    cbBank->setEditable(true);
    cbBank->setInsertPolicy(QComboBox::NoInsert);
    cbBank->setToolTip(QStringLiteral("Input short name or BIN of bank"));
    cbBank->lineEdit()->installEventFilter(this);
    lbBank = new QLabel(QStringLiteral("(Bank Fullname)"), group);
    lbBank->setWordWrap(true);
    edtBIN = new QLineEdit(group);
    edtBIN->setToolTip(QStringLiteral("Bank BIN"));
    edtBIN->setMaximumWidth(90);
    cmdUpdateBankList = new QToolButton(group);
    cmdUpdateBankList->setText(QStringLiteral("↻"));
    cmdUpdateBankList->setToolTip(QStringLiteral("Update bank list from internet"));
    edtAccountCode = new QLineEdit(group);
    edtAccountCode->setToolTip(QStringLiteral("Tài khoản hoặc mã thẻ ngân hàng"));
    IsCardCode = new QCheckBox(QStringLiteral("Is Card Number (Là mã thẻ)"), group);
    edtAccountOwner = new QLineEdit(group);
    edtAccountOwner->setToolTip(QStringLiteral("Thông tin này không cần thiết phải nhập"));
    edtAmount = new QLineEdit(QStringLiteral("0"), group);
    mmContent = new QPlainTextEdit(group);
    mmContent->setToolTip(QStringLiteral("Nội dung thanh toán"));
    mmContent->setMaximumHeight(60);
    mmContent->installEventFilter(this);
    lblLinkDataset = new QLabel(QStringLiteral("<a href=\"link\">Link Data</a>"), group);
    lblLinkDataset->setToolTip(QStringLiteral("Thông tin thanh toán liên kết với CSDL khai báo trong công ty"));
    imgFx2 = new QToolButton(group);
    imgFx2->setText(QStringLiteral("fx"));
    imgFx2->setToolTip(QStringLiteral("Mở form điền công thức"));
    for (QWidget *w : {static_cast<QWidget *>(edtAccountCode), static_cast<QWidget *>(edtAccountOwner),
                       static_cast<QWidget *>(edtAmount), static_cast<QWidget *>(mmContent),
                       static_cast<QWidget *>(cbBank)}) {
        // Replaces the usual edit menu with the control's own actions, here the expression dialog.
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
        w->addAction(acFX);
        w->installEventFilter(this);
    }

    auto *bankRow = new QHBoxLayout;
    bankRow->addWidget(cbBank, 1);
    bankRow->addWidget(edtBIN);
    bankRow->addWidget(cmdUpdateBankList);
    auto *accountRow = new QHBoxLayout;
    accountRow->addWidget(edtAccountCode, 1);
    accountRow->addWidget(IsCardCode);
    auto *contentRow = new QHBoxLayout;
    contentRow->addWidget(mmContent, 1);
    contentRow->addWidget(imgFx2, 0, Qt::AlignTop);
    auto *form = new QFormLayout(group);
    // A row of several controls: its label's mnemonic goes to the first of them.
    auto row = [form, group](const QString &caption, QLayout *controls, QWidget *buddy) {
        auto *label = new QLabel(caption, group);
        label->setBuddy(buddy);
        form->addRow(label, controls);
    };
    row(QStringLiteral("&Bank/Ngân hàng (*):"), bankRow, cbBank);
    form->addRow(QString(), lbBank);
    row(QStringLiteral("&Account Number/Tài khoản (*):"), accountRow, edtAccountCode);
    form->addRow(QStringLiteral("Account &Name/Tên chủ tài khoản:"), edtAccountOwner);
    form->addRow(QStringLiteral("Amou&nt/Số tiền:"), edtAmount);
    row(QStringLiteral("Conten&t/Nội dung:"), contentRow, mmContent);
    form->addRow(QString(), lblLinkDataset);

    // The payment group goes above the text; the text of a payment code is only what shows
    // while it names no account.
    if (auto *main = findChild<QVBoxLayout *>(QStringLiteral("mainLayout")))
        main->insertWidget(0, group);
    resize(760, 620);

    // Filled before the signals are connected, so loading the names doesn't reach BankChanged.
    LoadBankCombo();
    // Comes for a choice from the list and for typing alike, so BankChanged sees each intermediate
    // text.
    connect(cbBank, &QComboBox::currentTextChanged, this, [this] {
        if (FEventsEnabled) {
            SetModified();
            BankChanged();
        }
    });
    connect(edtBIN, &QLineEdit::textChanged, this, [this] {
        if (FEventsEnabled)
            SetModified();
    });
    for (QLineEdit *edit : {edtAccountCode, edtAccountOwner, edtAmount}) {
        WatchEdit(edit, false);
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            // The barcode's data holds evaluated values, so the fields are evaluated before
            // comparing. One handler checks the three fields, whichever of them was left.
            const TQorNapas247Data &d = FBarcode.BarcodeData();
            UpdateIfDiffers(EvaluateText(edtAccountCode->text()) != d.AccountCode()
                            || EvaluateText(edtAccountOwner->text()) != d.AccountName()
                            || EvaluateText(edtAmount->text()) != d.Amount());
        });
    }
    connect(mmContent, &QPlainTextEdit::textChanged, this, [this] {
        if (FEventsEnabled)
            SetModified();
    });
    connect(IsCardCode, &QCheckBox::toggled, this, [this] {
        if (!FEventsEnabled)
            return;
        SetModified();
        UpdatePreview();
    });
    connect(cmdUpdateBankList, &QToolButton::clicked, this, [this] {
        // UpdateBankList reports failures by throwing, and an exception must not pass out of a Qt
        // handler.
        try {
            UpdateBankList();
        } catch (const std::exception &e) {
            MsgBox(QString::fromUtf8(e.what()), win::MB_OK | win::MB_ICONERROR);
        }
    });
    connect(lblLinkDataset, &QLabel::linkActivated, this, [this] { LinkData(); });
    connect(imgFx2, &QToolButton::clicked, this, [this] {
        mmContent->setFocus();
        InsertExpression(mmContent);
    });
}

// Refills the box with the short names of FBankList and keeps the text in it. Names are sorted for
// the box alone, so an index in the box is not an index in FBankList; BankChanged looks the bank
// up by name.
void TfrmQorQRcodeNapas247EditorForm::LoadBankCombo()
{
    QStringList names;
    for (const TQorBankInfo &bank : FBankList)
        names << bank.shortName;
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // The earlier state is put back at the end rather than true, because UpdateBankList calls this
    // with events already off.
    const bool events = FEventsEnabled;
    FEventsEnabled = false;
    const QString text = cbBank->currentText();
    cbBank->clear();
    cbBank->addItems(names);
    // Adding items to an empty box selects the first. Dropping the selection also empties the edit
    // line, so the text is put back after it.
    cbBank->setCurrentIndex(-1);
    cbBank->setEditText(text);
    // The old index belonged to the list just cleared.
    FPrevBankIndex = -1;
    FEventsEnabled = events;
}

// Brings the BIN, the full name and the logo in line with the bank text. The BIN is locked while
// the bank is known and open for typing when it isn't.
void TfrmQorQRcodeNapas247EditorForm::BankChanged()
{
    const QString text = cbBank->currentText().trimmed();
    // Matches the whole name without regard to case, so a name typed in small letters is found but
    // a part of it isn't.
    const int index = text.isEmpty() ? -1 : cbBank->findText(text, Qt::MatchFixedString);
    // The text has just left a known bank, say from index 3 to -1 after one more letter. That
    // bank's BIN and logo must not stay with an unknown name, so they are emptied and the BIN is
    // opened.
    if (FPrevBankIndex >= 0 && index < 0) {
        edtBIN->clear();
        cbBank->setToolTip(QString());
        FActiveBank.UrlLogo.clear();
        FPrevBankIndex = -1;
        edtBIN->setEnabled(true);
        return;
    }
    FPrevBankIndex = index;
    const int found = FindBankInList(text, FBankList, bfShortName);
    edtBIN->setEnabled(found < 0);
    if (found < 0)
        return;
    FActiveBank = FBankList[found];
    edtBIN->setText(FActiveBank.bin);
    lbBank->setText(FActiveBank.name);
    cbBank->setToolTip(FActiveBank.name);
    // Skips the preview when the barcode already has this bank, as it does while the form is
    // loading.
    if (FBarcode.BarcodeData().BankShortName() != cbBank->currentText())
        UpdatePreview();
}

// Downloads the list and fills the box again, keeping the user's text. Throws without a
// connection; the button's handler shows the error.
void TfrmQorQRcodeNapas247EditorForm::UpdateBankList()
{
    if (!IsInternetConnected())
        throw qor::Error(QStringLiteral("No Internet connection."));
    const int count = DownloadBankList(FBankList, BankListHost);
    const bool events = FEventsEnabled;
    FEventsEnabled = false;
    const QString text = cbBank->currentText();
    // With no banks received the box keeps the names it has.
    if (count > 0)
        LoadBankCombo();
    cbBank->setEditText(text);
    FEventsEnabled = events;
    // The text was put back with events off, so the lookup in the new list has to be started by
    // hand.
    BankChanged();
    MsgBox(QStringLiteral("Updated %1 banks.").arg(count), win::MB_OK | win::MB_ICONINFORMATION,
           QStringLiteral("Update bank list"));
}

// Fills the payment fields with expressions on the company and document data. Each is used only if
// the report can resolve it; otherwise the field is emptied, or set to "0" for the amount.
void TfrmQorQRcodeNapas247EditorForm::LinkData()
{
    auto valid = [this](const QString &expression) { return FReport && rpt::QRFieldIsValid(*FReport, expression); };
    auto link = [&](QLineEdit *edit, const QString &expression, const QString &otherwise) {
        edit->setText(valid(expression) ? expression : otherwise);
    };
    const QString bank = QStringLiteral("[frxCompany.\"BANK_SHORTNAME\"]");
    cbBank->setEditText(valid(bank) ? bank : QString());
    link(edtAccountCode, QStringLiteral("[frxCompany.\"BANK_ACCOUNTCODE\"]"), QString());
    link(edtAccountOwner, QStringLiteral("[frxCompany.\"BANK_ACCOUNTNAME\"]"), QString());
    link(edtAmount, QStringLiteral("[frxDBNX.\"PAYMENT\"]"), QStringLiteral("0"));
    const QString code = QStringLiteral("[frxDBNX.\"CODE\"]");
    mmContent->setPlainText(valid(code) ? QStringLiteral("Thanh toán hóa đơn ") + code : QString());
    FBarcode.SetText(QStringLiteral("QR code chỉ tạo đúng khi chạy báo cáo khi liên kết dữ liệu với công ty."));
    UpdatePreview();
    // Read after UpdatePreview, when the data holds evaluated values. An expression can be valid
    // and still come out empty because the company has no account entered, and that gets the
    // warning too.
    const TQorNapas247Data &d = FBarcode.BarcodeData();
    if (cbBank->currentText().isEmpty() || edtAccountCode->text().isEmpty() || d.BankShortName().isEmpty()
        || d.AccountCode().isEmpty())
        MsgBox(QStringLiteral("Bạn chưa khai báo tài khoản ngân hàng. Vào màn hình khai báo công ty, nhâp mục "
                              "\"Tài khoản NH\"."),
               win::MB_OK | win::MB_ICONWARNING);
}

// A payment code needs both the bank and the account. The values were evaluated and trimmed in
// ReadControls, so an expression with a blank result counts as missing.
bool TfrmQorQRcodeNapas247EditorForm::HasData()
{
    return !FBarcode.BarcodeData().BankShortName().isEmpty() && !FBarcode.BarcodeData().AccountCode().isEmpty();
}

// Adds the payment fields, evaluated, to what the base reads. Bank and account are trimmed because
// HasData tests them for being empty.
void TfrmQorQRcodeNapas247EditorForm::ReadControls()
{
    TfrmQorQRcodeEditorForm::ReadControls();
    TQorNapas247Data &d = FBarcode.BarcodeData();
    d.SetBankShortName(EvaluateText(cbBank->currentText()).trimmed());
    d.SetAccountCode(EvaluateText(edtAccountCode->text()).trimmed());
    d.SetAccountName(EvaluateText(edtAccountOwner->text()));
    d.SetAmount(EvaluateText(edtAmount->text()));
    d.SetContent(EvaluateText(mmContent->toPlainText()));
    d.SetIsCardNumber(IsCardCode->isChecked());
}

// The base call sets the Napas flag to false and the encoding to automatic, so the overrides must
// follow it.
void TfrmQorQRcodeNapas247EditorForm::SetupBarcode()
{
    TfrmQorQRcodeEditorForm::SetupBarcode();
    FBarcode.SetIsNapas247(true);
    FBarcode.BarcodeFormat().SetQRcodeEncoding(qrISO88591);
}

void TfrmQorQRcodeNapas247EditorForm::LoadFromView()
{
    TfrmQorQRcodeEditorForm::LoadFromView();
    const TQorNapas247Data &d = FNapas.data;
    cbBank->setEditText(d.BankShortName());
    edtAccountCode->setText(d.AccountCode());
    edtAccountOwner->setText(d.AccountName());
    // An empty amount is shown as "0", and accepting the form then stores "0".
    edtAmount->setText(d.Amount().isEmpty() ? QStringLiteral("0") : d.Amount());
    IsCardCode->setChecked(d.IsCardNumber());
    mmContent->setPlainText(d.Content());
    // Must come before BankChanged, which compares the barcode's bank with the box: equal names
    // spare a preview ahead of the one construct() makes.
    FBarcode.BarcodeData().Assign(d);
    FEventsEnabled = true;
    // Setting the text with events off didn't reach this handler, so it is called to fill in the
    // BIN and the bank's name.
    BankChanged();
    // Off again, as construct() expects until it turns events on itself.
    FEventsEnabled = false;
}

// Stores the fields as typed, expressions included, and not the evaluated values of FBarcode.
// FNapas is the same object as the base's FView, seen as its payment type.
void TfrmQorQRcodeNapas247EditorForm::SaveToView()
{
    TfrmQorQRcodeEditorForm::SaveToView();
    TQorNapas247Data data;
    data.SetBankShortName(cbBank->currentText());
    data.SetAccountCode(edtAccountCode->text());
    data.SetAccountName(edtAccountOwner->text());
    data.SetAmount(edtAmount->text());
    data.SetContent(mmContent->toPlainText());
    data.SetIsCardNumber(IsCardCode->isChecked());
    FNapas.data.Assign(data);
}

// ---------------------------------------------------------------------------------------------

TfrmQorQRObjects::TfrmQorQRObjects(QWidget *parent, rpt::Report &report)
    : QDialog(parent), FReport(report), FObjects(rpt::QRObjects(report))
{
    setObjectName(QStringLiteral("frmQorQRObjects"));
    setWindowTitle(QStringLiteral("Đối tượng QR code của mẫu in"));
    lstObjects = new QListWidget(this);
    // Rows are added in the order of FObjects and not sorted; Current() uses the row as an index
    // into it.
    for (const rpt::QRCodeView *qr : FObjects)
        lstObjects->addItem(QStringLiteral("%1  (%2)").arg(qr->name, qr->IsNapas247() ? QStringLiteral("QRcode Napas247")
                                                                                          : QStringLiteral("QRcode")));
    cmdEdit = new QPushButton(QStringLiteral("&Sửa"), this);
    cmdEditText = new QPushButton(QStringLiteral("Sửa &chuỗi"), this);
    cmdClose = new QPushButton(QStringLiteral("Đó&ng"), this);
    connect(cmdEdit, &QPushButton::clicked, this, &TfrmQorQRObjects::EditCurrent);
    connect(cmdEditText, &QPushButton::clicked, this, &TfrmQorQRObjects::EditCurrentText);
    connect(lstObjects, &QListWidget::itemDoubleClicked, this, &TfrmQorQRObjects::EditCurrent);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(lstObjects, &QListWidget::currentRowChanged, this, [this] {
        const rpt::QRCodeView *qr = Current();
        cmdEdit->setEnabled(qr);
        // A payment code is made from its payment data, so editing the bare text is offered for
        // plain codes only.
        cmdEditText->setEnabled(qr && !qr->IsNapas247());
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdEdit);
    buttons->addWidget(cmdEditText);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Mẫu in: %1").arg(report.FileName()), this));
    layout->addWidget(lstObjects);
    layout->addLayout(buttons);
    // Done after the handler is connected, so choosing the first row also sets the state of the
    // edit buttons.
    lstObjects->setCurrentRow(0);
    resize(460, 280);
}

// The object of the chosen row, or null when no row is chosen (row -1). The pointer refers to the
// report's object, so edits through it change the report itself.
rpt::QRCodeView *TfrmQorQRObjects::Current() const
{
    const int row = lstObjects->currentRow();
    return row >= 0 && row < int(FObjects.size()) ? FObjects[size_t(row)] : nullptr;
}

// Writes the report back to its own file, after each accepted edit rather than on closing the
// dialog. If writing fails the error is shown, and the change stays in the report in memory.
void TfrmQorQRObjects::Save()
{
    try {
        rpt::SaveQRObjects(FReport, FReport.FileName());
    } catch (const std::exception &e) {
        MsgBox(QString::fromUtf8(e.what()), win::MB_OK | win::MB_ICONERROR);
    }
}

void TfrmQorQRObjects::EditCurrent()
{
    // Edit returns true once done() has written the form into the object, so the file is saved
    // with the new values.
    if (rpt::QRCodeView *qr = Current(); qr && TfrmQorQRcodeEditorForm::Edit(this, *qr, &FReport))
        Save();
}

void TfrmQorQRObjects::EditCurrentText()
{
    rpt::QRCodeView *qr = Current();
    // Guards the method itself, whatever state the button is in.
    if (!qr || qr->IsNapas247())
        return;
    TfrmQorMemoEditor editor(this, &FReport);
    editor.SetText(qr->text);
    if (ui::runModal(editor) != QDialog::Accepted)
        return;
    // The text is copied back only after acceptance; a cancelled editor leaves the object and the
    // file alone.
    qr->text = editor.Text();
    Save();
}

// Entry point for editing the codes of a template. With none in it the user gets a message instead
// of an empty list, so the dialog opens with at least one row.
void EditTemplateQRObjects(QWidget *owner, rpt::Report &report)
{
    if (rpt::QRObjects(report).empty()) {
        MsgBox(QStringLiteral("Mẫu in \"%1\" không có đối tượng QR code nào để sửa.").arg(report.FileName()),
               win::MB_OK | win::MB_ICONINFORMATION);
        return;
    }
    TfrmQorQRObjects dialog(owner, report);
    ui::runModal(dialog);
}
