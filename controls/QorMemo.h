#pragma once
// The multi-line text of cards, with a caption label beside it (top left by default). Every
// change of its text marks it dirty. A disabled memo takes its disabled colour and gets its own
// colour back when enabled again.
#include "controls/QorDataControl.h"

#include <QColor>
#include <QPlainTextEdit>

class TQorMemo : public QPlainTextEdit, public TQorLabelledControl
{
    Q_OBJECT
public:
    explicit TQorMemo(QWidget *AParent = nullptr);

    // Label settings (LabelPosition, LabelMargin, LabelTransparent, LabelAlwaysEnabled,
    // LabelFont, OnLabelClick, OnLabelDblClick) are those of EditLabel().

    QColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(const QColor &AValue);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    bool Border3D() const { return FBorder3D; }
    void SetBorder3D(bool AValue);

    bool IsEmptyForCheck() const override { return toPlainText().isEmpty(); }

    // The most characters the memo takes (the width of its column); 0: no limit. Typing or
    // pasting beyond it keeps only what fits, as a line edit's maxLength does.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int AValue);

protected:
    void changeEvent(QEvent *AEvent) override;

private:
    void SetBaseColor(const QColor &AColor);
    // Cuts what goes beyond MaxLength; false while it is itself cutting.
    bool KeepWithinMaxLength();
    QColor FNormalColor;
    QColor FDisabledColor{192, 192, 192};
    bool FTransparent = false;
    bool FBorder3D = false;
    int FMaxLength = 0;
    bool FCutting = false;
};
