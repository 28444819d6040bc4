#pragma once
// The lookup edit with a button that card and voucher forms use to pick a catalog card. Typing
// drops the search list down under the edit (its search hook); the button opens the catalog list
// for choosing one card, or several in multi-select mode, where the chosen names show as
// "[name, name]" and an empty choice means all cards ("<<TẤT CẢ>>"). Leaving the edit checks the
// typed text against the chosen card and offers it to the catalog list when they differ.
#include "controls/QorEdit.h"

#include <memory>

class QToolButton;
class TQorSearchHook;

class TQorEditBtn : public TQorEdit
{
    Q_OBJECT
public:
    explicit TQorEditBtn(QWidget *AParent = nullptr);
    ~TQorEditBtn() override;

    TQorSearchHook *SearchWindow() const { return FSearchWindow.get(); }
    QToolButton *Button() const { return FButton; }

    // Ends the form's set-up: the lookup works for the form's user, and multi-select follows
    // either switch (the edit's or the lookup's).
    void Loaded();

    bool AllowMultiSelect() const { return FAllowMultiSelect; }
    void SetAllowMultiSelect(bool AValue);
    QString TextDelimiter = QStringLiteral(",");
    // Around the chosen names in multi-select mode ("[" and "]", or nothing).
    QString TextStartChar;
    QString TextEndChar;

    // Empties the text and, with the lookup open, the card.
    void Clear();
    // The button's work: the catalog list for choosing (also F4, and double-click and Alt+Down in
    // multi-select mode; a double-click on a one-card edit drops its search list down).
    void ChooseFromListForm();
    void UpdateMultiSelectText();

    void DoBeforeFind(QObject *ASender, QString &AFindText) override;
    void KeyEnter(QObject *ASender) override;

    std::function<void(QObject *ASender)> OnClickBtn;

protected:
    bool event(QEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void inputMethodEvent(QInputMethodEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;

    void AfterKeyUp(int AKey, Qt::KeyboardModifiers AShift) override;
    void EscapeKey() override;
    void ResolveOnExit() override;
    int KeyUpDelayIntervals() const override { return 2; }

private:
    void PlaceButton();
    enum class TChoiceKey { None, CatalogList, NewCard, SearchList };
    TChoiceKey ChoiceKeyOf(const QKeyEvent *AEvent) const;
    bool SingleChoiceKey(QKeyEvent *AEvent);
    void ResolveMultiSelectOnExit();
    void ResolveSingleOnExit();

    QToolButton *FButton = nullptr;
    std::unique_ptr<TQorSearchHook> FSearchWindow;
    bool FAllowMultiSelect = false;
    // Text typed since the last Enter: the next Enter confirms that typing, whether the search
    // list opened on it or the text was completed in the edit, and is not the form's.
    bool FTypedSinceEnter = false;
};
