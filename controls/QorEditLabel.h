#pragma once
// The caption label beside a data-entry control: a sibling label made on first use, placed by
// the label-position table, and following the control's parent, position, visibility and
// enabled state. Its accelerator ("&") focuses the control.
#include "controls/QorLabelPosition.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QLabel>
class QWidget;

class TQorEditLabel : public QObject
{
    Q_OBJECT
public:
    TQorEditLabel(QWidget *AControl, TLabelPosition APosition);
    ~TQorEditLabel() override;

    QString Caption() const;
    void SetCaption(const QString &ACaption);
    QLabel *Label() const { return FLabel; } // null until a caption was set

    TLabelPosition Position() const { return FPosition; }
    void SetPosition(TLabelPosition AValue);
    int Margin() const { return FMargin; }
    void SetMargin(int AValue);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    bool AlwaysEnabled() const { return FAlwaysEnabled; }
    void SetAlwaysEnabled(bool AValue);
    // The label's own font; unused while the label follows the control's font.
    QFont Font() const { return FFont; }
    void SetFont(const QFont &AValue);
    bool FollowsControlFont() const { return FFollowFont; }
    void SetFollowsControlFont(bool AValue);

    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    // Places the label again (the control calls it when it moved or changed).
    void Layout();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void Create();
    QWidget *FControl;
    QPointer<QLabel> FLabel;
    // The same label as an object: the event filter compares with it, since while the label is
    // being destroyed it is a QLabel no longer and may not be read as one.
    QPointer<QObject> FLabelObject;
    TLabelPosition FPosition;
    int FMargin = 4;
    bool FTransparent = false;
    bool FAlwaysEnabled = false;
    bool FFollowFont = false;
    QFont FFont;
};
