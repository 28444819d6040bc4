#pragma once
// What the user sets on the chart reports' chart: how the groups and the three lines are drawn,
// stacking, 3-D, titles, axes, the legend's place and its check boxes. One table describes every
// setting (its key in the settings file, its caption and its kind): the settings are read,
// written and edited through it. They are kept with the chart reports' other choices, section
// "ChartReport", and shared by all chart reports.
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

class QChart;
class TIniFile;

// What a chart report's series is, kept on the series as a property: the hints, the clicks and
// the settings tell the series apart by it.
inline constexpr const char *ChartSeriesTag = "chartTag";
enum TChartSeriesTag { tagPlan = 0, tagPlanTotal = 1, tagBars = 2, tagActualTotal = 3 };

// The widest an axis's range may be set: beyond it the steps between its labels lose their
// digits (and a range of ±1e308 is no range at all).
inline constexpr double kChartAxisLimit = 1e15;

struct TChartSettings
{
    QString GroupKind = QStringLiteral("bar");   // the groups: "bar", "line" or "area"
    bool Stacked = true;                         // groups on top of each other
    bool ThreeD = false;                         // bars and areas shaded as if lit from the left
    QString Palette = QStringLiteral("default"); // the groups' colours
    QString PlanKind = QStringLiteral("line");   // each line: "line" or "area"
    QString PlanTotalKind = QStringLiteral("line");
    QString ActualTotalKind = QStringLiteral("line");
    QColor PlanColour{128, 0, 128};
    QColor PlanTotalColour{255, 0, 0};
    QColor ActualTotalColour{0, 128, 0};
    QString Title;                               // empty: the report's own
    QString LeftTitle, BottomTitle, RightTitle;  // empty: what the report's choices make
    bool LeftAuto = true;
    double LeftMin = 0, LeftMax = 100;
    bool RightAuto = true;
    double RightMin = 0, RightMax = 100;
    QString LegendPlace = QStringLiteral("right"); // "right", "left", "top", "bottom" or "none"
    bool LegendCheckBoxes = true;

    bool operator==(const TChartSettings &) const = default;
};

// One setting: where it is kept, how the editor shows it, and the member it is.
struct TChartSettingField
{
    enum TKind { fkChoice, fkFlag, fkText, fkNumber, fkColour };
    QString Key;        // in the settings file, and the editor control's object name
    QString Page;       // the editor's page
    QString Caption;
    TKind Kind;
    QStringList Values;   // a choice's values as kept ...
    QStringList Captions; // ... and as shown
    std::variant<QString TChartSettings::*, bool TChartSettings::*, double TChartSettings::*, QColor TChartSettings::*> Member;
};

const QList<TChartSettingField> &ChartSettingFields();

// Read from the section: what is missing or not one of a choice's values keeps its default.
TChartSettings ReadChartSettings(const TIniFile &AFile, const QString &ASection);
void WriteChartSettings(TIniFile &AFile, const QString &ASection, const TChartSettings &ASettings);

// Applies the settings to a chart the report has just filled: its groups (the stacked bar
// series) become bars side by side, lines or areas, the lines areas, colours, 3-D, the axes'
// titles and ranges, the legend's place. The groups and lines keep their "chartTag".
void ApplyChartSettings(QChart &AChart, const TChartSettings &ASettings);
