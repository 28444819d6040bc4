#pragma once
// The captions the program's message boxes put on their buttons, the fonts they use and the
// conversion of texts that callers wrote in an 8-bit Vietnamese encoding.
//
// A caption list holds one caption per position; position i (1 to 13) belongs to the button
// whose control id is i (OK, Cancel, Abort, Retry, Ignore, Yes, No, Close, Help, Try Again,
// Continue, Yes to all, No to all). A list starts empty and is filled with its built-in
// Vietnamese captions before the first box; a change holds for every later box until it is
// changed back. Main thread only.
#include "platform/win/WinHandles.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QPaintDevice;

// One caption list with its saved copy and its two built-in sets. The utility library's boxes
// and the controls' box each keep their own.
class TButtonCaptionList
{
public:
    TButtonCaptionList(QStringList english, QStringList vietnamese);

    QStringList Captions; // the captions in use; empty until first filled
    QStringList Saved;    // a saved copy; empty when nothing is saved

    const QStringList &English() const { return m_english; }
    const QStringList &Vietnamese() const { return m_vietnamese; }

    // Fills the list with the 13 built-in captions of one language; when the list is filled
    // already, only with reset.
    void Fill(bool english, bool reset);
    // The saved copy becomes a copy of the list (when the list is filled).
    void Save();
    // The list becomes the saved copy, which is emptied (when one is saved).
    void Restore();

private:
    QStringList m_english;
    QStringList m_vietnamese;
};

namespace WindowUtils {

// Input types: the encoding in which a caller wrote titles, prompts and captions.
enum : int { itVNI = 1, itUnicode = 2, itTCVN3 = 3 };

// The utility library's caption list: "&Chấp nhận", "&Hủy bỏ", ..., "Đồ&ng ý", "&Không", ...
// in Vietnamese; "OK", "Cancel", ..., "&Yes", "&No", ... in English.
TButtonCaptionList &ButtonCaptions();

void DefButton(bool English, bool Reset);
void RestoreButtonText(bool English); // DefButton(English, true)
void SaveButtons();
void RestoreButtons();

// The caption of position Index (1-based), up to its first NUL; a position outside the list is
// ignored. An empty list is filled with the Vietnamese captions first.
void SetButtonText(quint32 Index, const QVariant &Text);

// Positions 1 to 13 at once, from the first 13 entries of Texts (a missing entry counts as
// empty); an empty text keeps the caption the position had (its Vietnamese caption when the
// list was shorter). An empty list is filled with the Vietnamese captions first.
void SetButtonTextExt(const QVariantList &Texts);

// The list becomes the texts of the array, in order (an element that is not text gives its
// text, a list or byte array an empty one); an empty entry at positions 1 to 13 takes its
// Vietnamese caption. Answers the index of the last entry: -1 for an empty array (which
// empties the list) and for an argument that is no array (which changes nothing).
int SetButtonTextArr(const QVariant &Arr);

// The caption of position Index, or with Default its built-in English caption (beyond 13: the
// caption itself); "Loi" for a position outside the list.
QString GetButtonText(quint32 Index, bool Default);

// Fonts of the boxes. The handle belongs to the caller (win::DeleteObject).
// Tahoma, 8 point, bold, at the device's pixels per inch (null: the screen's).
win::HFONT CreateHFont(const QPaintDevice *device);
// A font of the face, size in points and styles at the pixels per inch of the window (0: the
// active window); the stock GUI font (not to be deleted) for an empty face name.
win::HFONT CreateFontEx(win::HWND hWnd, const QString &FontName, quint8 Size, bool Bold,
                        bool Italic, bool Underline, bool Strike);

// The text in Unicode: from VNI for input type 1, from TCVN3 for 3, unchanged for any other.
QString ConvertInputText(const QString &Text, int InputType);

} // namespace WindowUtils
