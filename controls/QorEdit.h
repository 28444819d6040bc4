#pragma once
// The single-line data-entry edit of cards, vouchers and option forms. Every change of its text
// marks it dirty, also a change made by the program, as the forms expect.
//
// It carries a lookup that turns typed text into a catalog card (typing completes the text from
// the catalog's list; leaving the edit resolves what was typed), an optional key-up delay event
// for search-as-you-type hosts (fired once per typing pause, on the program's clock), Enter and
// Tab handling for barcode scanners, and completion of the text from a list (off by default).
// Text committed through an input method (Vietnamese Telex or VNI typing) counts as typed keys.
#include "controls/QorAdvEdit.h"
#include "controls/QorDataControl.h"
#include "controls/QorLookupControl.h"

class TQorAutoComplete;

class TQorEdit : public TQorAdvEdit, public TQorLabelledControl, public TQorLookupOwner, public TQorLookupControl
{
    Q_OBJECT
public:
    explicit TQorEdit(QWidget *AParent = nullptr);
    ~TQorEdit() override;

    bool IsEmptyForCheck() const override { return text().isEmpty(); }

    TQorSQLLookup *SQLLookup() const override { return FSQLLookup.get(); }
    TQorAutoComplete *AutoComplete() const { return FAutoComplete; }

    bool UsedBarCode() const { return FSQLLookup->UsedBarCode; }
    void SetUsedBarCode(bool AValue) { FSQLLookup->UsedBarCode = AValue; }

    // Milliseconds of typing pause after which OnKeyUpDelay fires; 0: never.
    int KeyUpDelay() const { return FKeyUpDelay; }
    void SetKeyUpDelay(int AValue);

    TOnBeforeFind OnBeforeFind;
    std::function<void(QObject *ASender)> OnKeyUpDelay;
    std::function<void(QObject *ASender)> OnKeyEnter;
    virtual void DoKeyUpDelay(QObject *ASender);
    virtual void DoBeforeFind(QObject *ASender, QString &AFindText);
    virtual void KeyEnter(QObject *ASender);

    // The lookup owner's side.
    QWidget *LookupWidget() override { return this; }
    TQorLookupOwnerKind LookupOwnerKind() const override { return TQorLookupOwnerKind::Edit; }
    QString LookupText() const override { return text(); }
    void SetLookupText(const QString &AText) override;
    bool LookupReadOnly() const override { return isReadOnly(); }
    int LookupCaret() const override;
    void LookupSelectFrom(int AStart) override;
    void LookupClearDisplay() override { clear(); }

protected:
    bool event(QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void keyReleaseEvent(QKeyEvent *AEvent) override;
    void inputMethodEvent(QInputMethodEvent *AEvent) override;
    void focusInEvent(QFocusEvent *AEvent) override;
    void focusOutEvent(QFocusEvent *AEvent) override;

    // After a key release (its virtual-key code, 0 for an input-method commit): the typing
    // search and the key-up delay.
    virtual void AfterKeyUp(int AKey, Qt::KeyboardModifiers AShift);
    // Esc pressed: the card of entry comes back.
    virtual void EscapeKey() { EscPressed(); }
    // Leaving the edit: the typed text is resolved to a card.
    virtual void ResolveOnExit();
    // Timer intervals from the last key-up to OnKeyUpDelay.
    virtual int KeyUpDelayIntervals() const { return 1; }
    void RestartKeyUpDelay();

private:
    void KeyUpDelayElapsed();
    void ResolveEmptyText();

    TQorAutoComplete *FAutoComplete = nullptr;
    int FKeyUpDelay = 0;
    int FTimerID = 0;
    int FTimeCountDown = 0;
    QString FTest;
};
