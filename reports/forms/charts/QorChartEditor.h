#pragma once
// The chart editor of the chart reports ("Sửa biểu đồ"): a page of controls for each group of the
// chart settings, made from their table. Every change is handed on at once (OnChange), so the
// chart on screen follows it; Hủy hands back the settings it opened with.
#include "reports/forms/charts/QorChartSettings.h"

#include <QDialog>

#include <functional>

class TfrmChartEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChartEditor(const TChartSettings &ASettings, QWidget *AParent = nullptr);

    const TChartSettings &Settings() const { return FSettings; }
    std::function<void(const TChartSettings &)> OnChange;

private:
    QWidget *ControlFor(const TChartSettingField &AField, QWidget *AParent);
    void Changed();

    TChartSettings FSettings;
};
