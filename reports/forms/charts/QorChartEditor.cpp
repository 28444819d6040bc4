/*
 * Edits its own copy of the chart settings through controls built from the table of fields. The
 * constructor walks the table, opens a tab when a page name first appears, and has ControlFor make
 * the control for the field's kind. Each control's handler holds a pointer to its member of
 * TChartSettings, writes the new value into FSettings and calls Changed, which passes the whole
 * record on. The handlers are connected after the starting value is set, so filling the form
 * reports no change.
 */
#include "reports/forms/charts/QorChartEditor.h"

#include "controls/QorFloatSpin.h"
#include "platform/ui/ModalRunner.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The caption stays readable on its own colour: #000080 has lightness 64 and gets white text,
// #c0c0c0 has 192 and gets black.
void ShowColour(QPushButton *AButton, const QColor &AColour)
{
    AButton->setText(AColour.name());
    AButton->setStyleSheet(QStringLiteral("background:%1; color:%2").arg(AColour.name(), AColour.lightness() < 128 ? QStringLiteral("white")
                                                                                                                  : QStringLiteral("black")));
}

} // namespace

TfrmChartEditor::TfrmChartEditor(const TChartSettings &ASettings, QWidget *AParent) : QDialog(AParent), FSettings(ASettings)
{
    setObjectName(QStringLiteral("frmChartEditor"));
    setWindowTitle(QStringLiteral("Sửa biểu đồ"));
    // Wide enough for the four pages' tabs and the longest captions.
    setMinimumWidth(480);
    auto *box = new QVBoxLayout(this);
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabsChartEditor"));
    box->addWidget(tabs);
    QHash<QString, QFormLayout *> pages;
    for (const TChartSettingField &f : ChartSettingFields()) {
        // The lookup inserts a null for a page not met before, and form refers to that entry, so
        // assigning it below is what lets later fields find the same page. Tabs stand in the order
        // in which the table first names them.
        QFormLayout *&form = pages[f.Page];
        if (!form) {
            auto *page = new QWidget(tabs);
            form = new QFormLayout(page);
            tabs->addTab(page, f.Page);
        }
        QWidget *control = ControlFor(f, form->parentWidget());
        // A check box carries its caption itself and so takes the whole row.
        if (f.Kind == TChartSettingField::fkFlag)
            form->addRow(control);
        else
            form->addRow(f.Caption, control);
    }
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Đồng ý"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOK"));
    buttons->addButton(QStringLiteral("Hủy"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);
}

void TfrmChartEditor::Changed()
{
    if (OnChange)
        OnChange(FSettings);
}

QWidget *TfrmChartEditor::ControlFor(const TChartSettingField &F, QWidget *AParent)
{
    QWidget *control = nullptr;
    switch (F.Kind) {
    case TChartSettingField::fkChoice: {
        // std::get throws when the member held is of another type, so a field's Kind and Member
        // must agree in the table; the other cases rely on this too.
        auto member = std::get<QString TChartSettings::*>(F.Member);
        auto *combo = new QComboBox(AParent);
        combo->addItems(F.Captions);
        // A stored value that is not among the choices gives -1, which becomes 0, the first entry.
        // FSettings keeps the stored value until the user picks another entry. Captions and Values
        // must match by position.
        combo->setCurrentIndex(std::max(0, int(F.Values.indexOf(FSettings.*member))));
        // The handler takes a copy of Values, as it runs long after this call and its reference F
        // have ended.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, member, values = F.Values](int AIndex) {
            FSettings.*member = values.value(AIndex);
            Changed();
        });
        control = combo;
        break;
    }
    case TChartSettingField::fkFlag: {
        auto member = std::get<bool TChartSettings::*>(F.Member);
        auto *check = new QCheckBox(F.Caption, AParent);
        check->setChecked(FSettings.*member);
        connect(check, &QCheckBox::toggled, this, [this, member](bool AOn) {
            FSettings.*member = AOn;
            Changed();
        });
        control = check;
        break;
    }
    case TChartSettingField::fkText: {
        auto member = std::get<QString TChartSettings::*>(F.Member);
        auto *edit = new QLineEdit(FSettings.*member, AParent);
        edit->setPlaceholderText(QStringLiteral("Để trống: như báo cáo đặt"));
        connect(edit, &QLineEdit::textChanged, this, [this, member](const QString &AText) {
            FSettings.*member = AText;
            Changed();
        });
        control = edit;
        break;
    }
    case TChartSettingField::fkNumber: {
        auto member = std::get<double TChartSettings::*>(F.Member);
        auto *spin = new TQorFloatSpin(AParent);
        spin->setRange(-kChartAxisLimit, kChartAxisLimit);
        spin->setDecimals(2);
        spin->setValue(FSettings.*member);
        connect(spin, &TQorFloatSpin::valueChanged, this, [this, member](double AValue) {
            FSettings.*member = AValue;
            Changed();
        });
        control = spin;
        break;
    }
    case TChartSettingField::fkColour: {
        auto member = std::get<QColor TChartSettings::*>(F.Member);
        auto *button = new QPushButton(AParent);
        ShowColour(button, FSettings.*member);
        connect(button, &QPushButton::clicked, this, [this, member, button] {
            QColorDialog dialog(FSettings.*member, this);
            dialog.setObjectName(QStringLiteral("dlgChartColour"));
            // A cancelled dialog or an invalid colour leaves the setting and the button alone and
            // reports no change.
            if (ui::runModal(dialog) != QDialog::Accepted || !dialog.selectedColor().isValid())
                return;
            FSettings.*member = dialog.selectedColor();
            ShowColour(button, FSettings.*member);
            Changed();
        });
        control = button;
        break;
    }
    }
    // A new kind needs its own case above, or control is still null here. The key as object name
    // lets a control be found by its field.
    control->setObjectName(F.Key);
    return control;
}
