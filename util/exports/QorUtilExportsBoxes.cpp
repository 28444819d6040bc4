// The C face of the hooked message boxes, the Unicode input box and the button captions.
#include "util/exports/ExportValues.h"

#include "util/QorInputBox.h"
#include "util/QorMsgBox.h"
#include "util/QorMsgBoxCaptions.h"

using namespace qorexp;

namespace {

// Converts the C timer record field by field into the settings the boxes use. Converting the
// button list can raise an error, so callers run this inside their guarded body. Nonzero flags
// become true.
WindowUtils::TMsgTimerStruct timerOf(const QORMSGTIMERSTRUCT &t)
{
    WindowUtils::TMsgTimerStruct s;
    s.DisableButton_IDs = toQVariant(t.DisableButton_IDs);
    s.bAddProgress = t.bAddProgress != 0;
    s.hOwnerWindow = t.hOwnerWindow;
    s.nDuration = t.nDuration;
    s.nTimerCountDown = t.nTimerCountDown;
    s.nInterval = t.nInterval;
    s.nExpireButtonClick_ID = t.nExpireButtonClick_ID;
    s.nDisplayOnButton_ID = t.nDisplayOnButton_ID;
    // The address is taken as it comes. It must point to a function of the expected signature and
    // stay callable for as long as the timer may use it.
    s.lpFunc = reinterpret_cast<WindowUtils::TFNMSGTIMER>(t.lpFunc);
    s.bStopProgress = t.bStopProgress != 0;
    return s;
}

// The record a macro lays out, read into the box settings; its owner is also the reference
// window of the box's place.
WindowUtils::TMsgBoxParams paramsOf(const QORMSGBOXPARAMSVBA &v)
{
    WindowUtils::TMsgBoxParams p;
    p.BACKCOLOR = v.backColor;
    p.FORECOLOR = v.foreColor;
    // Masking to 32 bits undoes the sign of a handle that a macro stored in a signed number: -2
    // widens to 0xFFFFFFFFFFFFFFFE and comes out as 0xFFFFFFFE, the same handle GetAssociatedIcon
    // would give unsigned.
    p.hFontMsg = win::HFONT(uint64_t(toInteger(v.font)) & 0xFFFFFFFFu);
    p.InputType = v.inputType;
    p.TimerStruct.DisableButton_IDs = toQVariant(v.disabledButtons);
    p.TimerStruct.bAddProgress = v.showProgress != 0;
    p.TimerStruct.hOwnerWindow = v.owner;
    // One owner fills both places, the timer's owner window and the box's parent.
    // StartHookMsgBoxEx takes them from two separate fields.
    p.ParentHwnd = v.owner;
    p.TimerStruct.nDuration = v.duration;
    p.TimerStruct.nTimerCountDown = v.countStart;
    p.TimerStruct.nInterval = v.interval;
    p.TimerStruct.nExpireButtonClick_ID = v.expireClickId;
    p.TimerStruct.nDisplayOnButton_ID = v.displayOnButtonId;
    // An empty variant means no callback and becomes a null pointer without going through the
    // number conversion. Anything else must convert to an integer, or the whole call fails.
    p.TimerStruct.lpFunc = reinterpret_cast<WindowUtils::TFNMSGTIMER>(
        v.callback.vt == QOR_VT_EMPTY ? 0 : intptr_t(toInteger(v.callback)));
    p.TimerStruct.bStopProgress = v.stopProgress != 0;
    p.Icon = toQVariant(v.icon);
    return p;
}

// The counterpart of safecall for boxes, whose answer goes to an integer instead of a variant. The
// result is 0 from the start and is written only after the body returns, so 0 remains after an
// error. A null result is allowed: the box still runs and just its answer is dropped.
QORHRESULT boxSafecall(int32_t *result, const std::function<int()> &body)
{
    if (result)
        *result = 0;
    try {
        ensureApplication();
        const int answer = body();
        if (result)
            *result = answer;
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

// For exports that return nothing. Preparing the application is inside the try too, so if that
// fails the body is skipped and the caller notices nothing.
template <typename Body>
void quietly(Body body)
{
    try {
        ensureApplication();
        body();
    } catch (...) {
    }
}

} // namespace

QOR_EXPORT_FN(int32_t, MsgBoxW2, (QORVARIANT prompt, int32_t uType, QORVARIANT title, int32_t window))
{
    // The 0 answered after an error is the only sign of it, as this form has no result code.
    return guarded(int32_t(0), [&] { return int32_t(WindowUtils::MsgBoxW2(toQVariant(prompt), uType, toQVariant(title), window)); });
}

// Takes prompt and title as variants and returns the button directly. _MsgBoxW runs the same box
// from plain texts and keeps the answer apart from the error code.
QOR_EXPORT_FN(int32_t, MsgBoxW, (QORVARIANT prompt, uint32_t uType, QORVARIANT title, uint8_t inputType, int32_t foreColor,
                                 int32_t backColor, uint32_t font))
{
    return guarded(int32_t(0), [&] {
        return int32_t(WindowUtils::MsgBoxW(toQVariant(prompt), uType, toQVariant(title), inputType, foreColor, backColor, font));
    });
}

// The return value tells whether the box ran, and the pressed button arrives in result. A caller
// should check the code first, because result is 0 after an error.
QOR_EXPORT_FN(QORHRESULT, _MsgBoxW, (QORBSTR prompt, uint32_t uType, QORBSTR title, uint8_t inputType, int32_t foreColor,
                                     int32_t backColor, uint32_t font, int32_t *result))
{
    return boxSafecall(result, [&] {
        return WindowUtils::MsgBoxW(fromBstr(prompt), uType, fromBstr(title), inputType, foreColor, backColor, font);
    });
}

QOR_EXPORT_FN(int32_t, MsgBoxTimer, (QORMSGTIMERSTRUCT *timer, QORVARIANT prompt, uint32_t uType, QORVARIANT title,
                                     uint8_t inputType, int32_t foreColor, int32_t backColor, uint32_t font))
{
    return guarded(int32_t(0), [&] {
        // A missing timer record gives default timer settings, so null is a valid argument and the
        // box is still shown. The record is converted inside the guard, where a bad button list
        // ends in the answer 0.
        return int32_t(WindowUtils::MsgBoxTimer(timer ? timerOf(*timer) : WindowUtils::TMsgTimerStruct{}, toQVariant(prompt),
                                                uType, toQVariant(title), inputType, foreColor, backColor, font));
    });
}

QOR_EXPORT_FN(QORHRESULT, _MsgBoxTimer, (QORMSGTIMERSTRUCT *timer, QORBSTR prompt, uint32_t uType, QORBSTR title,
                                         uint8_t inputType, int32_t foreColor, int32_t backColor, uint32_t font,
                                         int32_t *result))
{
    // Same handling of a null timer as in MsgBoxTimer, but an error is reported through the code
    // while result stays 0.
    return boxSafecall(result, [&] {
        return WindowUtils::MsgBoxTimer(timer ? timerOf(*timer) : WindowUtils::TMsgTimerStruct{}, fromBstr(prompt), uType,
                                        fromBstr(title), inputType, foreColor, backColor, font);
    });
}

QOR_EXPORT_FN(int32_t, MsgBoxEx, (QORVARIANT prompt, uint32_t uType, QORVARIANT title))
{
    return guarded(int32_t(0), [&] { return int32_t(WindowUtils::MsgBoxEx(toQVariant(prompt), uType, toQVariant(title))); });
}

QOR_EXPORT_FN(QORHRESULT, _MsgBoxParams, (QORBSTR prompt, uint32_t uType, QORBSTR title, QORMSGBOXPARAMSVBA *params,
                                          int32_t *result))
{
    return boxSafecall(result, [&] {
        // Without a record the box gets default settings. With one, paramsOf reads it within this
        // body, so a font or callback that cannot be converted gives the error code and no box.
        return WindowUtils::MsgBoxByParams(fromBstr(prompt), uType, fromBstr(title),
                                           params ? paramsOf(*params) : WindowUtils::TMsgBoxParams{});
    });
}

QOR_EXPORT_FN(void, ShowMe, (void))
{
    quietly([] { WindowUtils::ShowMe(); });
}

// The settings given here are meant for boxes opened later, so the call comes before the box and
// StopHookMsgBox after it. Any nonzero english counts as true.
QOR_EXPORT_FN(void, StartHookMsgBox, (int32_t inputType, uint8_t english, int32_t foreColor, int32_t backColor, uint32_t font))
{
    quietly([&] { WindowUtils::StartHookMsgBox(inputType, english != 0, foreColor, backColor, font); });
}

QOR_EXPORT_FN(void, StartHookMsgBoxEx, (QORMSGBOXPARAMS *params))
{
    // Without a record no hook is started at all, not even one with default settings.
    if (!params)
        return;
    quietly([&] {
        // The C record is read into this local during the call, so the caller's structure itself
        // is not kept. A conversion error on the way leaves the hook unstarted, since starting it
        // is the last step.
        WindowUtils::TMsgBoxParams p;
        p.Icon = toQVariant(params->Icon);
        p.BACKCOLOR = params->BACKCOLOR;
        p.FORECOLOR = params->FORECOLOR;
        p.hFontMsg = params->hFontMsg;
        p.InputType = params->InputType;
        p.TimerStruct = timerOf(params->TimerStruct);
        p.ParentHwnd = params->ParentHwnd;
        // The place is given explicitly here; paramsOf sets no position and leaves the default.
        p.Pos = QPoint(params->PosX, params->PosY);
        WindowUtils::StartHookMsgBoxEx(p);
    });
}

QOR_EXPORT_FN(void, StopHookMsgBox, (void))
{
    quietly([] { WindowUtils::StopHookMsgBox(); });
}

QOR_EXPORT_FN(int32_t, GetInputType, (void))
{
    // Answers 0 after an error, so that value alone does not prove the input type was read.
    return guarded(int32_t(0), [] { return WindowUtils::GetInputType(); });
}

QOR_EXPORT_FN(int32_t, ChangeMsgIcon, (QORVARIANT icon, uint32_t box))
{
    return guarded(int32_t(0), [&] { return WindowUtils::ChangeMsgIcon(toQVariant(icon), box); });
}

// Reads the whole record into local settings and starts the hook as the last step, so a bad field
// means no hook. A null record does nothing. The last parameter is ignored.
QOR_EXPORT_FN(void, StartHookInputBox, (QORINPUTBOXPARAMSVBA *params, uint8_t inputType, int16_t))
{
    if (!params)
        return;
    quietly([&] {
        WindowUtils::TInputBoxParams p;
        // A caption is used when its variant holds a text.
        const auto caption = [](const QORVARIANT &v) { return v.vt == QOR_VT_BSTR ? toQVariant(v) : QVariant(); };
        // A caption variant holding a number is dropped rather than turned into digits: 5 gives an
        // empty value, the text "5" gives "5".
        p.OkCaption = caption(params->okCaption);
        p.CancelCaption = caption(params->cancelCaption);
        p.Button3Caption = caption(params->button3Caption);
        p.DisableButtons = toQVariant(params->disabledButtons);
        // The password character comes as a zero-terminated text, so it needs its closing zero. A
        // null pointer gives a null text.
        p.PassChar = fromWide(params->passChar);
        p.BackColor = params->backColor;
        p.ForeColor = params->foreColor;
        p.hFont = params->font;
        p.CenterV = params->centerV != 0;
        p.CenterH = params->centerH != 0;
        p.Interval = params->interval;
        p.Duration = params->duration;
        p.ExpireClickId = params->expireClickId;
        p.DisplayOnButtonId = params->displayOnButtonId;
        // The callback is a raw address here, not a variant as in the message box record, so null
        // passes through without a special case.
        p.Callback = reinterpret_cast<WindowUtils::TFNMSGTIMER>(params->callback);
        p.Pos = QPoint(params->posX, params->posY);
        p.RefWindow = params->refWindow;
        WindowUtils::StartHookInputBox(p, inputType);
    });
}

// Returns the text as a variant the caller must clear. After an error it is still a text variant,
// made from a null text, so callers can read it as text without checking its type.
QOR_EXPORT_FN(QORVARIANT, StopHookInputBox, (void))
{
    return guarded(textVariant(QString()), [] { return textVariant(WindowUtils::StopHookInputBox()); });
}

QOR_EXPORT_FN(uint32_t, CreateEditUni, (uint32_t parent, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                        const uint16_t *text))
{
    // The text must be zero-terminated, and null is accepted. A handle of 0 is the answer when
    // creating the control raised an error.
    return guarded(uint32_t(0), [&] { return WindowUtils::CreateEditUni(parent, left, top, right, bottom, fromWide(text)); });
}

QOR_EXPORT_FN(int32_t, SetCtrlTextW, (uint32_t dialog, int32_t id, const uint16_t *text))
{
    return guarded(int32_t(0), [&] { return WindowUtils::SetCtrlTextW(dialog, id, fromWide(text)); });
}

QOR_EXPORT_FN(void, DefButton, (uint8_t english, uint8_t reset))
{
    quietly([&] { WindowUtils::DefButton(english != 0, reset != 0); });
}

QOR_EXPORT_FN(void, RestoreButtonText, (uint8_t english))
{
    quietly([&] { WindowUtils::RestoreButtonText(english != 0); });
}

// Gives no sign of failure. A caller that must know whether the captions were saved before
// changing them should use _SaveButtons, which returns a code.
QOR_EXPORT_FN(void, SaveButtons, (void))
{
    quietly([] { WindowUtils::SaveButtons(); });
}

QOR_EXPORT_FN(void, RestoreButtons, (void))
{
    quietly([] { WindowUtils::RestoreButtons(); });
}

// Accepts any variant toQVariant can convert, whereas _SetButtonText takes a plain text and
// reports errors.
QOR_EXPORT_FN(void, SetButtonText, (uint32_t index, QORVARIANT text))
{
    quietly([&] { WindowUtils::SetButtonText(index, toQVariant(text)); });
}

QOR_EXPORT_FN(void, SetButtonTextExt, (QORVARIANT t1, QORVARIANT t2, QORVARIANT t3, QORVARIANT t4, QORVARIANT t5,
                                       QORVARIANT t6, QORVARIANT t7, QORVARIANT t8, QORVARIANT t9, QORVARIANT t10,
                                       QORVARIANT t11, QORVARIANT t12, QORVARIANT t13))
{
    quietly([&] {
        QVariantList texts;
        // The order of this list is the order of the captions, so t1 lands at position 0 and t13
        // at position 12. Unused parameters are added as empty values; skipping them would move
        // the later captions to other buttons.
        for (const QORVARIANT *t : {&t1, &t2, &t3, &t4, &t5, &t6, &t7, &t8, &t9, &t10, &t11, &t12, &t13})
            texts.append(toQVariant(*t));
        WindowUtils::SetButtonTextExt(texts);
    });
}

// Takes one variant, usually an array, and passes an empty value for a null pointer. An error
// gives -1 here, not the 0 of the box functions.
QOR_EXPORT_FN(int32_t, SetButtonTextArr, (QORVARIANT *texts))
{
    return guarded(int32_t(-1), [&] { return int32_t(WindowUtils::SetButtonTextArr(texts ? toQVariant(*texts) : QVariant())); });
}

// An empty variant after an error differs from a text variant that holds an empty caption. The
// caller clears the variant to free the text.
QOR_EXPORT_FN(QORVARIANT, GetButtonText, (uint32_t index, int16_t builtInEnglish))
{
    return guarded(emptyVariant(), [&] { return textVariant(WindowUtils::GetButtonText(index, builtInEnglish != 0)); });
}

QOR_EXPORT_FN(QORHRESULT, _SetButtonText, (uint32_t index, QORBSTR text))
{
    return safecall(nullptr, [&] { WindowUtils::SetButtonText(index, fromBstr(text)); });
}

QOR_EXPORT_FN(QORHRESULT, _SaveButtons, (void))
{
    return safecall(nullptr, [] { WindowUtils::SaveButtons(); });
}

QOR_EXPORT_FN(QORHRESULT, _RestoreButtons, (void))
{
    return safecall(nullptr, [] { WindowUtils::RestoreButtons(); });
}

QOR_EXPORT_FN(QORHRESULT, _GetButtonText, (uint32_t index, int16_t builtInEnglish, QORBSTR *text))
{
    // Nulled first, so a caller that frees the text after an error passes null, which
    // QorSysFreeString accepts. On success the caller owns the text.
    if (text)
        *text = nullptr;
    try {
        const QString caption = WindowUtils::GetButtonText(index, builtInEnglish != 0);
        if (text)
            *text = toBstr(caption);
        return kOk;
    } catch (...) {
        return kUnexpected;
    }
}

// The parameter is accepted but not used. A result of 0 means the font could not be made because
// an error was raised.
QOR_EXPORT_FN(uint32_t, CreateHFont, (uint32_t))
{
    // There are no device contexts here: the font is made at the screen's pixels per inch.
    return guarded(uint32_t(0), [] { return WindowUtils::CreateHFont(nullptr); });
}

// Reads the face as UTF-8, so names outside Latin-1 arrive whole, which the 8-bit step in
// _CreatehFont does not allow. It also passes the caller's window on, where _CreatehFont passes 0.
// Any nonzero style flag counts as set.
QOR_EXPORT_FN(uint32_t, CreateFontEx, (uint32_t window, const char *face, uint8_t size, int16_t bold, int16_t italic,
                                       int16_t underline, int16_t strike))
{
    return guarded(uint32_t(0), [&] {
        return WindowUtils::CreateFontEx(window, fromUtf8(face), size, bold != 0, italic != 0, underline != 0, strike != 0);
    });
}
