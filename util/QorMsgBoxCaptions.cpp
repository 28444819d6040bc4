/*
 * Holds the captions for message box buttons, makes the fonts of the boxes and turns 8-bit
 * Vietnamese texts into Unicode. The caption functions work on the one static list that
 * ButtonCaptions() returns, and the box procedure reads the same list when it labels its buttons,
 * so a change shows in boxes activated after it. Setters that change single positions call
 * DefButton(false, false) first, so that there is a list to change. Both font functions that build
 * a new font go through makeFont, which turns points into pixels for the given resolution.
 */
#include "util/QorMsgBoxCaptions.h"

#include "util/QorDpi.h"
#include "util/QorUtilsVariant.h"
#include "util/QorVietnamese.h"

#include <QFont>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QWidget>

#include <exception>

namespace {

// Both built-in sets in ButtonCaptions() have this many entries, so an index below it is valid in
// either of them.
constexpr int ButtonPositions = 13;

QString upToNul(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// Falls back from the device to the primary screen, and without a screen to 96.
int verticalPPI(const QPaintDevice *device)
{
    if (device)
        return device->logicalDpiY();
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

win::HFONT makeFont(const QString &face, int points, int ppi, bool bold, bool italic,
                    bool underline, bool strike)
{
    QFont font(face);
    // A point is 1/72 inch: 8 points at 96 pixels per inch are 8 * 96 / 72, about 10.7 pixels. The
    // lower bound of 1 is needed because Qt does not accept a pixel size of 0.
    font.setPixelSize(std::max(MulDiv(points, ppi, 72), 1));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strike);
    return win::CreateFontHandle(font);
}

} // namespace

TButtonCaptionList::TButtonCaptionList(QStringList english, QStringList vietnamese)
    : m_english(std::move(english))
    , m_vietnamese(std::move(vietnamese))
{
}

// Captions set by a caller survive a call without reset; only an empty list is filled then.
void TButtonCaptionList::Fill(bool english, bool reset)
{
    if (!Captions.isEmpty() && !reset)
        return;
    Captions = english ? m_english : m_vietnamese;
}

// Saving an empty list does nothing and keeps an earlier saved copy.
void TButtonCaptionList::Save()
{
    if (!Captions.isEmpty())
        Saved = Captions;
}

// A saved copy serves once: a second Restore without a new Save changes nothing.
void TButtonCaptionList::Restore()
{
    if (Saved.isEmpty())
        return;
    Captions = Saved;
    Saved.clear();
}

namespace WindowUtils {

// Built on first use. The order of the texts is the rule here: entry i - 1 is the caption of the
// button with control id i, so entries must not be moved or left out.
TButtonCaptionList &ButtonCaptions()
{
    static TButtonCaptionList list(
        {QStringLiteral("OK"), QStringLiteral("Cancel"), QStringLiteral("&Abort"),
         QStringLiteral("&Retry"), QStringLiteral("&Ignore"), QStringLiteral("&Yes"),
         QStringLiteral("&No"), QStringLiteral("Close"), QStringLiteral("Help"),
         QStringLiteral("&Try Again"), QStringLiteral("&Continue"), QStringLiteral("YesToAll"),
         QStringLiteral("NoToAll")},
        {QStringLiteral("&Chấp nhận"), QStringLiteral("&Hủy bỏ"), QStringLiteral("Bỏ &dở"),
         QStringLiteral("&Làm lại"), QStringLiteral("&Bỏ qua"), QStringLiteral("Đồ&ng ý"),
         QStringLiteral("&Không"), QStringLiteral("Đóng"), QStringLiteral("Trợ giú&p"),
         QStringLiteral("&Thử lại"), QStringLiteral("&Tiếp tục"), QStringLiteral("Đồng ý tất"),
         QStringLiteral("Bỏ tất cả")});
    return list;
}

void DefButton(bool English, bool Reset)
{
    ButtonCaptions().Fill(English, Reset);
}

void RestoreButtonText(bool English)
{
    DefButton(English, true);
}

void SaveButtons()
{
    ButtonCaptions().Save();
}

void RestoreButtons()
{
    ButtonCaptions().Restore();
}

void SetButtonText(quint32 Index, const QVariant &Text)
{
    try {
        DefButton(false, false);
        QStringList &captions = ButtonCaptions().Captions;
        // Index is 1-based: 6 changes captions[5], the Yes button. The list never grows here.
        if (Index >= 1 && Index <= quint32(captions.size()))
            captions[Index - 1] = upToNul(VarToStr(Text));
    } catch (const std::exception &) {
        // A text that cannot be read leaves the caption as it was.
    }
}

void SetButtonTextExt(const QVariantList &Texts)
{
    try {
        DefButton(false, false);
        TButtonCaptionList &list = ButtonCaptions();
        // The captions before padding show which positions the caller really had. With a list of
        // two, an empty text at position 3 gives the built-in "Bỏ &dở", while at position 2 it
        // keeps the existing caption.
        const QStringList before = list.Captions;
        // Every position the loop below writes must exist first. Captions beyond 13 are left
        // alone.
        while (list.Captions.size() < ButtonPositions)
            list.Captions.append(list.Vietnamese().at(list.Captions.size()));
        for (int i = 0; i < ButtonPositions; ++i) {
            // value() gives an invalid variant past the end of Texts, so a short list needs no
            // check.
            const QString text = VarToStr(Texts.value(i));
            list.Captions[i] = !text.isEmpty()  ? text
                : i < before.size()             ? before.at(i)
                                                : list.Vietnamese().at(i);
        }
    } catch (const std::exception &) {
    }
}

int SetButtonTextArr(const QVariant &Arr)
{
    if (Arr.typeId() != QMetaType::QVariantList && Arr.typeId() != QMetaType::QStringList)
        return -1;
    try {
        const QVariantList elements = Arr.toList();
        TButtonCaptionList &list = ButtonCaptions();
        // Collected in a local list, so an exception halfway leaves the captions in use untouched.
        // An empty entry beyond position 13 has no built-in text and stays empty.
        QStringList captions;
        for (const QVariant &element : elements) {
            QString text = VarToText(element, false, false);
            if (text.isEmpty() && captions.size() < ButtonPositions)
                text = list.Vietnamese().at(captions.size());
            captions.append(text);
        }
        list.Captions = captions;
        // The last index, not the count: three entries answer 2.
        return int(captions.size()) - 1;
    } catch (const std::exception &) {
        return -1;
    }
}

// Does not fill the list. Before the first fill each position is outside it, so even a request for
// the English default answers "Loi".
QString GetButtonText(quint32 Index, bool Default)
{
    const TButtonCaptionList &list = ButtonCaptions();
    if (Index < 1 || Index > quint32(list.Captions.size()))
        return QStringLiteral("Loi");
    if (Default && Index <= quint32(ButtonPositions))
        return list.English().at(Index - 1);
    return list.Captions.at(Index - 1);
}

win::HFONT CreateHFont(const QPaintDevice *device)
{
    return makeFont(QStringLiteral("tahoma"), 8, verticalPPI(device), true, false, false, false);
}

win::HFONT CreateFontEx(win::HWND hWnd, const QString &FontName, quint8 Size, bool Bold,
                        bool Italic, bool Underline, bool Strike)
{
    if (FontName.isEmpty())
        return win::GetStockGuiFont();
    const QWidget *window = win::WidgetOf(hWnd ? hWnd : win::GetActiveWindow());
    // Windows limits a face name to 31 characters plus the closing NUL.
    return makeFont(FontName.left(31), Size, verticalPPI(window), Bold, Italic, Underline, Strike);
}

// Input type 0 and unknown types pass through like Unicode. A conversion that throws a standard
// exception gives an empty text.
QString ConvertInputText(const QString &Text, int InputType)
{
    try {
        switch (InputType) {
        case itVNI: return VniToUnicodeStr(Text);
        case itTCVN3: return UNC(Text);
        default: return Text;
        }
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace WindowUtils
