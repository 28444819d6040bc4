#include "platform/grid/StringGridParts.h"

#include "platform/grid/EditLink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <memory>

namespace grid {

// --- model ---------------------------------------------------------------------------------------

int StringGridModel::rowCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : std::max(0, FGrid->RowCount() - FGrid->FixedRows());
}

int StringGridModel::columnCount(const QModelIndex &AParent) const
{
    return AParent.isValid() ? 0 : FGrid->ColCount();
}

QVariant StringGridModel::data(const QModelIndex &AIndex, int ARole) const
{
    if (!AIndex.isValid())
        return {};
    // Painting asks the form's handlers; an error of theirs is logged, not shown per cell.
    try {
        return CellData(AIndex, ARole);
    } catch (const std::exception &error) {
        qWarning("%s", error.what());
        return {};
    }
}

QVariant StringGridModel::CellData(const QModelIndex &AIndex, int ARole) const
{
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    const bool checkBox = FGrid->IsCheckBoxCell(col, row);
    switch (ARole) {
    case Qt::DisplayRole:
        return checkBox ? QVariant() : QVariant(FGrid->DisplayText(col, row));
    case Qt::CheckStateRole:
        if (!checkBox)
            return {};
        return FGrid->CheckBoxState(col, row) ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return FGrid->Cells(col, row);
    case Qt::TextAlignmentRole:
        return int(FGrid->GetAlignment(row, col));
    case Qt::BackgroundRole:
    case Qt::FontRole: {
        QColor background;
        if (FGrid->IsFixedCell(col, row))
            background = FGrid->palette().color(QPalette::Button);
        QFont font = FGrid->font();
        if (FGrid->OnGetCellColor)
            FGrid->OnGetCellColor(row, col, background, font);
        if (ARole == Qt::FontRole)
            return font;
        return background.isValid() ? QVariant(background) : QVariant();
    }
    default:
        return {};
    }
}

QVariant StringGridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation != Qt::Horizontal)
        return {};
    if (ARole == Qt::TextAlignmentRole)
        return int(FGrid->GetAlignment(0, ASection));
    if (ARole != Qt::DisplayRole)
        return {};
    QStringList lines;
    for (int row = 0; row < FGrid->FixedRows() && row < FGrid->RowCount(); ++row)
        lines.append(FGrid->Cells(ASection, row));
    return lines.join(u'\n');
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex &AIndex) const
{
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    if (FGrid->IsFixedCell(col, row))
        return Qt::ItemIsEnabled;
    // The view asks for flags whenever it paints: the form's rules (which may move the current
    // cell) are asked only when an editor is to open (StringGrid::edit) or a box is ticked
    // (ToggleCheckBox). A check box is ticked by a click, never typed into.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable
        | (FGrid->IsCheckBoxCell(col, row) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool StringGridModel::setData(const QModelIndex &AIndex, const QVariant &AValue, int ARole)
{
    if (!AIndex.isValid() || ARole != Qt::EditRole)
        return false;
    FGrid->SetCells(AIndex.column(), AIndex.row() + FGrid->FixedRows(), AValue.toString());
    return true;
}

// --- delegate ------------------------------------------------------------------------------------

void StringGridDelegate::paint(QPainter *APainter, const QStyleOptionViewItem &AOption, const QModelIndex &AIndex) const
{
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    if (!FGrid->IsCheckBoxCell(col, row)) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    // The cell's background as any cell's, then the box in its middle.
    QStyleOptionViewItem option = AOption;
    initStyleOption(&option, AIndex);
    option.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &option, APainter, option.widget);
    QStyleOptionViewItem box = option;
    box.rect = QRect(0, 0, style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    box.rect.moveCenter(AOption.rect.center());
    box.state = (box.state & ~(QStyle::State_On | QStyle::State_Off))
        | (FGrid->CheckBoxState(col, row) ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, APainter, option.widget);
}

bool StringGridDelegate::editorEvent(QEvent *AEvent, QAbstractItemModel *AModel, const QStyleOptionViewItem &AOption,
                                     const QModelIndex &AIndex)
{
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    if (!FGrid->IsCheckBoxCell(col, row))
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    // The whole cell is the box's target; a double click is no second click.
    if (AEvent->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(AEvent)->button() == Qt::LeftButton) {
        FGrid->Guard([&] { FGrid->ToggleCheckBox(col, row); });
        return true;
    }
    return AEvent->type() == QEvent::MouseButtonDblClick;
}

QWidget *StringGridDelegate::createEditor(QWidget *AParent, const QStyleOptionViewItem &AOption,
                                          const QModelIndex &AIndex) const
{
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    FOpenType = FGrid->GetEditorType(col, row);
    FOpenIndex = AIndex;
    FOpenLink = nullptr;
    FLoaded = false;
    QWidget *editor = nullptr;
    if (FOpenType == EditorType::Custom && FGrid->CurrentEditLink()) {
        EditLink *link = FGrid->CurrentEditLink();
        link->SetGrid(FGrid);
        link->SetEditCell(col, row);
        // A link that cannot make its control leaves the cell to the plain editor.
        try {
            editor = link->CreateEditor(AParent);
        } catch (const std::exception &error) {
            qWarning("%s", error.what());
            editor = nullptr;
        }
        if (editor) {
            if (editor->parentWidget() != AParent)
                editor->setParent(AParent);
            FOpenLink = link;
        }
    }
    if (!editor) {
        if (FOpenType == EditorType::Custom)
            FOpenType = EditorType::Normal;
        auto *line = new QLineEdit(AParent);
        line->setFrame(false);
        if (FOpenType == EditorType::Float) {
            line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Digits, one sign and the separators; the grid reads the number when editing ends.
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[-+]?[0-9.,\\s]*")), line));
        }
        editor = line;
        Q_UNUSED(AOption);
    }
    if (const int limit = FGrid->ColMaxLength(col); limit > 0)
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(limit);
    FOpenEditor = editor;
    return editor;
}

void StringGridDelegate::destroyEditor(QWidget *AEditor, const QModelIndex &AIndex) const
{
    if (AEditor == FOpenEditor)
        FOpenEditor = nullptr;
    if (FOpenLink && FOpenLink->GetEditControl() == AEditor) {
        EditLink *link = FOpenLink;
        FOpenLink = nullptr;
        AEditor->removeEventFilter(const_cast<StringGridDelegate *>(this));
        link->DestroyEditor();
        link->SetEditCell(-1, -1);
        return;
    }
    QStyledItemDelegate::destroyEditor(AEditor, AIndex);
}

void StringGridDelegate::setEditorData(QWidget *AEditor, const QModelIndex &AIndex) const
{
    // Qt loads the editor again whenever the cell changes while it is open; the editor keeps
    // what the user is typing.
    if (FLoaded && AEditor == FOpenEditor)
        return;
    FLoaded = true;
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    const QString text = FGrid->Cells(col, row);
    if (FOpenLink && FOpenLink->GetEditControl() == AEditor) {
        FGrid->Guard([&] { FOpenLink->SetEditorValue(text); });
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(AEditor))
        line->setText(FOpenType == EditorType::Float ? FGrid->FloatEditText(text) : text);
}

void StringGridDelegate::setModelData(QWidget *AEditor, QAbstractItemModel *AModel, const QModelIndex &AIndex) const
{
    Q_UNUSED(AModel);
    const int col = AIndex.column();
    const int row = AIndex.row() + FGrid->FixedRows();
    FGrid->Guard([&] {
        QString text;
        if (FOpenLink && FOpenLink->GetEditControl() == AEditor)
            text = FOpenLink->GetEditorValue();
        else if (RefusedFloatText(AEditor))
            return;
        else if (auto *line = qobject_cast<QLineEdit *>(AEditor))
            text = FOpenType == EditorType::Float ? FGrid->FloatCellText(line->text()) : line->text();
        else
            return;
        FGrid->SetCells(col, row, text);
        FGrid->EditCellDone(col, row);
    });
}

void StringGridDelegate::updateEditorGeometry(QWidget *AEditor, const QStyleOptionViewItem &AOption,
                                              const QModelIndex &AIndex) const
{
    Q_UNUSED(AIndex);
    if (FOpenLink && FOpenLink->GetEditControl() == AEditor)
        FOpenLink->SetRect(AOption.rect);
    else
        AEditor->setGeometry(AOption.rect);
}

bool StringGridDelegate::CommitAndClose(RulesMove AMove)
{
    QWidget *editor = FOpenEditor;
    if (!editor || FCommitting)
        return true;
    FCommitting = true;
    FMoveCol = FMoveRow = -1;
    if (FOpenLink && editor->isAncestorOf(QApplication::focusWidget()))
        FGrid->setFocus(Qt::OtherFocusReason);
    else if (FOpenLink && QApplication::focusWidget() == editor)
        FGrid->setFocus(Qt::OtherFocusReason);
    if (editor == FOpenEditor) {
        emit commitData(editor);
        // The view has already closed an editor that its own rules replaced.
        if (editor == FOpenEditor)
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    FCommitting = false;
    const int col = FMoveCol;
    const int row = FMoveRow;
    FMoveCol = FMoveRow = -1;
    if (col < 0)
        return true;
    if (AMove == RulesMove::Edit)
        FGrid->Guard([&] { FGrid->FocusCell(col, row); });
    else if (AMove == RulesMove::Select)
        FGrid->setCurrentIndex(FGrid->IndexOf(col, row));
    return false;
}

bool StringGridDelegate::RefusedFloatText(QWidget *AEditor) const
{
    auto *line = qobject_cast<QLineEdit *>(AEditor);
    if (!line || FOpenLink || FOpenType != EditorType::Float || FGrid->AcceptsFloatEdit(line->text()))
        return false;
    // The cell's value goes back first: the message may take the focus from the editor, which
    // then takes what it holds.
    const QString typed = line->text();
    if (FOpenIndex.isValid())
        line->setText(FGrid->FloatEditText(FGrid->Cells(FOpenIndex.column(), FOpenIndex.row() + FGrid->FixedRows())));
    FGrid->Guard([&] { FGrid->RefuseFloatEdit(typed); });
    return true;
}

bool StringGridDelegate::TakePending()
{
    QWidget *editor = FOpenEditor;
    if (!editor || FCommitting)
        return true;
    if (FOpenLink ? !FOpenLink->TakesPendingValue() : RefusedFloatText(editor)) {
        if (editor == FOpenEditor && editor->isVisible())
            editor->setFocus(Qt::OtherFocusReason);
        return false;
    }
    CommitAndClose(RulesMove::Select);
    return true;
}

void StringGridDelegate::TakeIfLeft(const QPointer<QWidget> &AEditor)
{
    if (!AEditor || AEditor != FOpenEditor || FCommitting)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == AEditor || AEditor->isAncestorOf(focus)))
        return;
    // Another window has the focus, such as the list that the control's button or F4 opened: the
    // edit goes on, so that the card chosen there reaches the cell. It is taken only if the focus
    // comes back to the grid's window elsewhere than the control.
    if (focus && focus->window() != FGrid->window()) {
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(qApp, &QApplication::focusChanged, this, [this, AEditor, waiting](QWidget *, QWidget *ANow) {
            if (!ANow || ANow->window() != FGrid->window())
                return;
            disconnect(*waiting);
            TakeIfLeft(AEditor);
        });
        return;
    }
    CommitAndClose();
}

bool StringGridDelegate::eventFilter(QObject *AObject, QEvent *AEvent)
{
    auto *editor = qobject_cast<QWidget *>(AObject);
    if (!editor || editor != FOpenEditor)
        return QStyledItemDelegate::eventFilter(AObject, AEvent);
    if (AEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        int code = key->key();
        const Qt::KeyboardModifiers shift = key->modifiers();
        if (FOpenLink) {
            if (!FGrid->Guard([&] { FOpenLink->EditKeyDown(code, shift); }))
                return true;
            if (code == 0)
                return true;
        }
        switch (code) {
        case Qt::Key_Escape:
            // Esc never throws away an edit: a plain editor ignores it, a link's control handles
            // it itself (a lookup goes back to its card).
            return !FOpenLink;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A number the cell does not take keeps the caret in the cell, with its value back.
            if (RefusedFloatText(editor))
                return true;
            if (CommitAndClose(RulesMove::Edit) && FGrid->Navigation.AdvanceOnEnter)
                FGrid->Guard([&] { FGrid->KeyDown(code, shift); });
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (RefusedFloatText(editor))
                return true;
            if (CommitAndClose(RulesMove::Edit))
                FGrid->Guard([&] { FGrid->KeyDown(code, shift); });
            return true;
        default:
            return false;
        }
    }
    if (AEvent->type() == QEvent::FocusOut && !FCommitting) {
        if (!FOpenLink)
            return QStyledItemDelegate::eventFilter(AObject, AEvent);
        // The link's control finishes its own leaving first (it may open a list); the cell is
        // taken once the focus has really gone elsewhere.
        QPointer<QWidget> guard(editor);
        QTimer::singleShot(0, this, [this, guard] { TakeIfLeft(guard); });
        return false;
    }
    if (AEvent->type() == QEvent::FocusOut)
        return false;
    return QStyledItemDelegate::eventFilter(AObject, AEvent);
}

} // namespace grid
