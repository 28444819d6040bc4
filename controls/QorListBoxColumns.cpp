// The data holder of the search list and the columns it builds from the data.
#include "controls/QorListBoxLayout.h"
#include "controls/QorListBoxSeach.h"

#include <QComboBox>
#include <QHeaderView>

namespace {

// Only these two types are aligned right in BuildColumns; a type that is neither here nor in
// isDateField goes to the left.
bool isNumberField(dac::FieldType AType)
{
    return AType == dac::FieldType::Float || AType == dac::FieldType::Decimal;
}

bool isDateField(dac::FieldType AType)
{
    return AType == dac::FieldType::Date || AType == dac::FieldType::Time || AType == dac::FieldType::DateTime;
}

// The whole name must match, in either case: "name" counts, "ITEM_NAME" does not.
bool isMainColumnName(const QString &AName)
{
    static const QStringList names{"NAME", "TEN", "DIENGIAI", "DIEN_GIAI", "NOIDUNG", "LAST_NAME"};
    return names.contains(AName.toUpper());
}

} // namespace

// ---- TMyThread -----------------------------------------------------------------------------------

TMyThread::TMyThread() = default;

TMyThread::~TMyThread()
{
    FSearchEngine.CutRefreshLink();
    FSearchEngine.FreeMemory();
}

void TMyThread::SetData(const dac::DataSet &AData, bool AHeaderRow)
{
    // The engine lets go of the former table before FTable is replaced. It then receives the
    // address of FListRows, the same list the model is given in BuildColumns.
    FSearchEngine.FreeMemory();
    FTable = TQorSearchTable::FromDataSet(AData, AHeaderRow);
    FSearchEngine.LinkData({FTable}, AHeaderRow, std::uint32_t(FTable->RowCount()), &FListRows);
}

// Empties the list of rows only; the table and the engine's link to it stay until the next
// SetData.
void TMyThread::Stop()
{
    FListRows.Clear();
}

// ---- columns -----------------------------------------------------------------------------------

bool IsHiddenColumnName(const QString &AName, const TQorListFilter &AFilter)
{
    const QString name = AName.toUpper();
    // The suffix test includes the underscore, so "item_id" is hidden and "PAID" is not.
    if (name == QLatin1String("ID") || name.endsWith(QLatin1String("_ID")) || name == QLatin1String("INACTIVE")
        || name == AFilter.FieldID_Name.toUpper())
        return true;
    for (const QString &hidden : AFilter.HiddenColNames)
        if (hidden.compare(AName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Rebuilds the columns from a fresh reading of the source. Visibility is settled in layers, later
// ones winning: the saved flags, the bound column and the hidden names, then the numbered lists,
// and last the OnGetColumnInfo handler.
void TfrmQorListBoxSeach::BuildColumns()
{
    TQorListFilter &filter = FListFilterInfo;
    // The model is detached before the rows are cleared and the table replaced, so that it does
    // not work on data being exchanged. Without a source it stays detached.
    FModel->SetSource(nullptr, nullptr);
    FMyThreads->Stop();
    dac::DataSet *source = FSource ? FSource() : nullptr;
    if (!source)
        return;
    FMyThreads->SetData(*source, filter.HasHeaderRow);
    const std::shared_ptr<const TQorSearchTable> table = FMyThreads->Table();
    FModel->SetSource(table, &FMyThreads->ListRows());
    FColumnsFitted = false;

    const QStringList widths = filter.ColumnWidths.split(u';');
    const QStringList positions = filter.Positions.split(u';');
    const QStringList invisibles = filter.ColInvisibles.split(u';');
    const int dpi = WindowPPI();
    QHeaderView *header = lstData->header();

    cbbCols->clear();
    cbbCols->addItem(QStringLiteral("Các cột"));
    FColumnInfos.clear();
    FMainColumn = 0;
    bool mainChosen = false;
    for (int k = table->LowCol(); k <= table->HighCol(); ++k) {
        // The saved lists and the header count from 0, while k is the table's own number. If
        // LowCol is 1, column 3 has n = 2 and takes the third entry of each list.
        const int n = k - table->LowCol();
        const QString name = table->Field(k).name;
        const QString caption = filter.HasHeaderRow && !name.isEmpty() ? name : QStringLiteral("Cột %1").arg(k);
        TQorColumnInfo info;
        info.Caption = QStringLiteral("%1=%2").arg(k).arg(caption);
        info.Index = n;
        info.Position = n;
        info.FieldType = table->Field(k).type;
        info.Alignment = isNumberField(info.FieldType) ? Qt::AlignRight
                         : isDateField(info.FieldType) ? Qt::AlignHCenter : Qt::AlignLeft;
        // A missing, zero or non-numeric entry falls back to the header's present width. That
        // needs the model to have its source already.
        info.Width = n < widths.size() && widths.at(n).toInt() > 0
                         ? ScaleSavedLength(widths.at(n).toInt(), filter.PixelsPerInch, dpi) : header->sectionSize(n);
        if (n < positions.size() && !positions.at(n).isEmpty())
            info.Position = positions.at(n).toInt();
        info.Visible = !(n < invisibles.size() && invisibles.at(n) == QLatin1String("1"));
        // BoundColumn takes the table's number k, not n. Since filter is a reference, the number
        // found stays in FListFilterInfo and later builds do not search again.
        if (filter.BoundColumn == -1 && caption == filter.FieldID_Name) {
            filter.BoundColumn = k;
            info.Visible = false;
        }
        if (info.Visible && IsHiddenColumnName(name, filter))
            info.Visible = false;
        // The first matching name wins; with no match the main column stays 0.
        if (!mainChosen && isMainColumnName(name)) {
            FMainColumn = n;
            mainChosen = true;
        }
        cbbCols->addItem(ColumnHeaderText(caption));
        FColumnInfos.append(info);
    }
    const QList<int> hiddenNumbers = ColumnNumbers(filter.ColInvisibles);
    // These numbers count from 1, so 3 means FColumnInfos[2]; numbers outside the list are
    // skipped.
    for (int k : hiddenNumbers)
        if (k >= 1 && k <= FColumnInfos.size())
            FColumnInfos[k - 1].Visible = false;
    const QList<int> shown = ColumnNumbers(filter.ColVisibles);
    if (!shown.isEmpty() && hiddenNumbers.isEmpty())
        for (TQorColumnInfo &info : FColumnInfos)
            info.Visible = true;
    // Runs after the hidden numbers, so a column named in both lists ends up visible.
    for (int k : shown)
        if (k >= 1 && k <= FColumnInfos.size())
            FColumnInfos[k - 1].Visible = true;
    if (filter.BoundColumn == -1)
        filter.BoundColumn = table->LowCol();

    for (TQorColumnInfo &info : FColumnInfos) {
        // The handler gets the entry itself and may change it; it is called before the values
        // reach the model and the header.
        if (OnGetColumnInfo)
            OnGetColumnInfo(info);
        FModel->SetCaption(info.Index, info.Caption);
        FModel->SetAlignment(info.Index, info.Alignment);
        header->resizeSection(info.Index, info.Width);
        lstData->setColumnHidden(info.Index, !info.Visible);
    }
    // Moving waits until every handler has had its say on positions. Each move shifts other
    // sections, so the present place is looked up anew every time. With positions 2, 0, 1 the
    // first column moves to the end, and the other two are then already in place.
    for (const TQorColumnInfo &info : FColumnInfos) {
        const int from = header->visualIndex(info.Index);
        if (info.Position >= 0 && info.Position < header->count() && from != info.Position)
            header->moveSection(from, info.Position);
    }
}
