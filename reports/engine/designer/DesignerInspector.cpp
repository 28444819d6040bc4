/*
 * Builds a form of editors for whatever is chosen and sends each finished change back to the
 * document. Show picks the property list and the refs it applies to, then MakeEditor turns each
 * property into a row holding the first target's value. The editors' signals all end in Write,
 * which runs the property's setter on every ref in m_refs. An editor keeps the value it was built
 * with and does not follow the report, so Show has to run again for the panel to display newer
 * values.
 */
#include "reports/engine/designer/DesignerInspector.h"

#include "reports/engine/designer/QorQRcodeEditors.h"

#include "controls/QorFloatSpin.h"
#include "controls/QorImage.h"
#include "controls/QorMsgBox.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/WinMessages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace rpt::design {

Inspector::Inspector(Document &document, QWidget *parent) : QScrollArea(parent), m_document(document)
{
    setObjectName(QStringLiteral("inspector"));
    setWidgetResizable(true);
    setMinimumWidth(NarrowestWidth);
}

// Resolves the ref anew at each call, so nothing here holds pointers into the report between one
// edit and the next.
Target Inspector::TargetOf(const Ref &ref) const
{
    return {m_document.PageAt(ref), m_document.BandAt(ref), m_document.ObjectAt(ref)};
}

// Tries objects first, then the band, then the page, and goes on to the next when a ref no longer
// resolves. With a memo, a picture and another memo chosen, the title counts 3 objects while
// m_refs ends up with the two memos, because the rows offer the first one's properties.
void Inspector::Show(int page, const QList<Ref> &objects, const Ref &band)
{
    m_refs = objects;
    QList<Property> properties;
    QString title;
    if (!objects.isEmpty() && m_document.ObjectAt(objects.front())) {
        const ReportObject &first = *m_document.ObjectAt(objects.front());
        properties = ObjectProperties(first);
        title = objects.size() > 1 ? QStringLiteral("%1 đối tượng").arg(objects.size()) : first.name;
        // A value is written to every chosen object of the first one's kind.
        m_refs.clear();
        // Refs that find no object are dropped along with those of another kind, so the setters
        // only meet objects of the kind the property list was made for.
        for (const Ref &ref : objects)
            if (const ReportObject *o = m_document.ObjectAt(ref); o && o->kind() == first.kind())
                m_refs.append(ref);
    } else if (band.IsBand() && m_document.BandAt(band)) {
        properties = BandProperties();
        m_refs = {band};
        title = QStringLiteral("Dải %1").arg(m_document.BandAt(band)->name);
    } else if (m_document.PageAt({page})) {
        properties = PageProperties();
        m_refs = {Ref{page}};
        title = QStringLiteral("Trang %1").arg(m_document.PageAt({page})->name);
    }
    // A fresh body is built each time. The title and the form are its children, so m_title and
    // m_form must be set again together with m_body.
    m_body = new QWidget;
    auto *layout = new QVBoxLayout(m_body);
    // The label is rich text, so a name such as "a<b" has to be escaped or part of it would be
    // read as markup.
    m_title = new QLabel(QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped()), m_body);
    layout->addWidget(m_title);
    m_form = new QFormLayout;
    layout->addLayout(m_form);
    layout->addStretch();
    if (!m_refs.isEmpty()) {
        const Target target = TargetOf(m_refs.front());
        for (const Property &property : properties)
            m_form->addRow(property.caption, MakeEditor(property, property.get(target)));
    }
    // The scroll area takes ownership of the body and deletes the previous one with its editors,
    // so a pointer got from EditorOf is good only until the next Show. The layout is filled first
    // because setWidget expects a widget that already has it.
    setWidget(m_body);
    FitWidthToRows();
}

void Inspector::FitWidthToRows()
{
    // The panel is as wide as its widest row asks, so that no value or button of a row lies
    // beyond its right edge; the room a vertical scroll bar takes is kept whether one is shown
    // or not, so that the rows fit either way.
    const int rows = m_body->sizeHint().width();
    // With rows asking 300, a frame of 1 and a scroll bar of 17 the minimum is 300 + 2 + 17 = 319;
    // rows asking 200 would give 219, so NarrowestWidth holds it at 280.
    setMinimumWidth(std::max(NarrowestWidth, rows + 2 * frameWidth() + verticalScrollBar()->sizeHint().width()));
}

// The search goes through nested widgets, which matters for rows of several parts: there the id is
// on the line edit or button inside the row, not on the row itself.
QWidget *Inspector::EditorOf(const QString &id) const
{
    return m_body ? m_body->findChild<QWidget *>(QStringLiteral("prop_") + id) : nullptr;
}

// The whole loop is inside one Apply, which makes a change to several objects a single step. The
// refs and the property are copied into the edit so that it keeps its own targets after Show
// refills m_refs, and each target is looked up when the edit runs.
void Inspector::Write(const Property &property, const QVariant &value)
{
    const QList<Ref> refs = m_refs;
    m_document.Apply(property.caption, [this, refs, property, value](Report &) {
        for (const Ref &ref : refs) {
            Target target = TargetOf(ref);
            property.set(target, value);
        }
    });
}

// The stored bytes are decoded here just to tell the picture's size; empty or unreadable bytes
// give a null image and the "no picture" text. The button carries the property's name, as the row
// has nothing to type in.
QWidget *Inspector::PictureFileEditor(const Property &property, const QByteArray &value)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QImage picture = QImage::fromData(value);
    auto *shown = new QLabel(picture.isNull() ? QStringLiteral("chưa có hình")
                                              : QStringLiteral("%1 × %2 điểm ảnh").arg(picture.width()).arg(picture.height()),
                             row);
    auto *pick = new QToolButton(row);
    pick->setObjectName(QStringLiteral("prop_") + property.id);
    pick->setText(QStringLiteral("Chọn tệp hình…"));
    layout->addWidget(shown, 1);
    layout->addWidget(pick);
    connect(pick, &QToolButton::clicked, this, [this, property] {
        qint64 size = 0;
        const QString path = ChoosePictureFile(this, 0, size);
        if (path.isEmpty())
            return;
        // Only the file's bytes are kept, and only when they are a picture the page can draw.
        QFile file(path);
        // A file that can't be opened yields empty bytes, which fail the picture test below, so
        // both cases end in the same message and leave the property as it was.
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (QImage::fromData(bytes).isNull()) {
            MsgBox(QStringLiteral("Tệp %1 không phải là hình PNG, JPEG hay BMP đọc được.").arg(path), win::MB_ICONERROR);
            return;
        }
        Write(property, bytes);
    });
    return row;
}

QWidget *Inspector::ExpressionEditor(const Property &property, const QString &value, bool memo)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *edit = new QLineEdit(value, row);
    edit->setObjectName(QStringLiteral("prop_") + property.id);
    auto *pick = new QToolButton(row);
    pick->setObjectName(QStringLiteral("pick_") + property.id);
    pick->setText(QStringLiteral("…"));
    pick->setToolTip(memo ? QStringLiteral("Sửa nội dung, chèn trường dữ liệu hoặc biến")
                          : QStringLiteral("Chọn trường dữ liệu hoặc biến"));
    layout->addWidget(edit, 1);
    layout->addWidget(pick);
    connect(edit, &QLineEdit::editingFinished, this, [this, property, edit] {
        // editingFinished also comes when the field merely loses focus. Text set by code leaves
        // isModified false, so passing through an untouched field writes nothing.
        if (edit->isModified())
            Write(property, edit->text());
    });
    connect(pick, &QToolButton::clicked, this, [this, property, edit, memo] {
        QString picked;
        if (memo) {
            TfrmQorMemoEditor editor(this, m_document.Run());
            // The dialog starts from the field's text, which may be newer than the stored value.
            // Cancelling is told by the dialog's result here, so an emptied memo can be accepted,
            // whereas an empty pick in the other branch means no change.
            editor.SetText(edit->text());
            if (ui::runModal(editor) != QDialog::Accepted)
                return;
            picked = editor.Text();
        } else {
            picked = PickReportExpression(this, m_document.Run(), edit->text());
            if (picked.isEmpty())
                return;
        }
        Write(property, picked);
    });
    return row;
}

// Editors made of several widgets return early because they name an inner widget themselves;
// single widgets go on to the end, where they get the property's name.
QWidget *Inspector::MakeEditor(const Property &property, const QVariant &value)
{
    const QString name = QStringLiteral("prop_") + property.id;
    QWidget *editor = nullptr;
    switch (property.editor) {
    case Editor::Memo:
    case Editor::Expression:
        return ExpressionEditor(property, value.toString(), property.editor == Editor::Memo);
    case Editor::Text: {
        auto *edit = new QLineEdit(value.toString());
        connect(edit, &QLineEdit::editingFinished, this, [this, property, edit] {
            if (edit->isModified())
                Write(property, edit->text());
        });
        editor = edit;
        break;
    }
    case Editor::Number: {
        auto *spin = new TQorFloatSpin;
        // Decimals and range come before the value, since a spin box rounds and clamps the value
        // to the limits in force when it is set.
        spin->setDecimals(property.decimals);
        spin->setRange(property.minimum, property.maximum);
        spin->setValue(value.toDouble());
        spin->setKeyboardTracking(false);
        connect(spin, &TQorFloatSpin::editingFinished, this, [this, property, spin, value] {
            // qFuzzyCompare is unreliable when one side is 0, so both are shifted by 1: 0 against
            // 0 compares 1 with 1 and writes nothing, 0.5 against 0 compares 1.5 with 1 and
            // writes.
            if (!qFuzzyCompare(1 + spin->value(), 1 + value.toDouble()))
                Write(property, spin->value());
        });
        editor = spin;
        break;
    }
    case Editor::Flag: {
        auto *box = new QCheckBox;
        box->setChecked(value.toBool());
        // Connected after setChecked, so that showing the stored state does not count as a change.
        connect(box, &QCheckBox::toggled, this, [this, property](bool on) { Write(property, on); });
        editor = box;
        break;
    }
    case Editor::Choice: {
        auto *combo = new QComboBox;
        for (const auto &[caption, choice] : property.choices)
            combo->addItem(caption, choice);
        // A value that is none of the choices leaves the index at -1 and the box blank instead of
        // showing a wrong choice.
        int index = -1;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i) == value)
                index = i;
        combo->setCurrentIndex(index);
        // activated comes from the user's pick alone, not from setCurrentIndex.
        connect(combo, &QComboBox::activated, this, [this, property, combo](int i) { Write(property, combo->itemData(i)); });
        editor = combo;
        break;
    }
    case Editor::Colour: {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        const QColor colour = value.value<QColor>();
        auto *edit = new QLineEdit(colour.isValid() ? colour.name() : QString(), row);
        edit->setObjectName(name);
        edit->setPlaceholderText(QStringLiteral("không màu"));
        auto *pick = new QToolButton(row);
        pick->setText(QStringLiteral("…"));
        layout->addWidget(edit, 1);
        layout->addWidget(pick);
        connect(edit, &QLineEdit::editingFinished, this, [this, property, edit] {
            // Text that names no colour, the empty text included, makes an invalid QColor, which
            // is the value this row shows as no colour.
            if (edit->isModified())
                Write(property, QColor(edit->text().trimmed()));
        });
        connect(pick, &QToolButton::clicked, this, [this, property, colour] {
            // Without a valid colour the dialog needs some starting point and opens on black.
            QColorDialog dialog(colour.isValid() ? colour : QColor(Qt::black), this);
            if (ui::runModal(dialog) == QDialog::Accepted)
                Write(property, dialog.selectedColor());
        });
        return row;
    }
    case Editor::PictureFile: return PictureFileEditor(property, value.toByteArray());
    case Editor::FontFamily: {
        auto *combo = new QFontComboBox;
        combo->setCurrentFont(QFont(value.toString()));
        connect(combo, &QComboBox::activated, this, [this, property, combo](int) {
            Write(property, combo->currentFont().family());
        });
        editor = combo;
        break;
    }
    }
    // A new Editor value needs its own case above, as editor would still be null here.
    editor->setObjectName(name);
    return editor;
}

} // namespace rpt::design
