#pragma once
// The wording of amounts in words, kept in the settings file "pelmox.ini" beside the program,
// section "NUM2STRING". The settings are global to the program: they are read on first use and
// again by every IniReadFile; a missing file or key gives the defaults. Safe from any thread.
#include <QString>

struct TQorAmountWordsSettings
{
    // Texts hold one leading space when not empty (" và"), EndPoint none; all in Unicode.
    QString DecPointV = QStringLiteral(" và");
    QString DecPointE = QStringLiteral(" and");
    QString OnlyV = QStringLiteral(" chẵn");
    QString OnlyE = QStringLiteral(" only");
    QString Unit1V = QStringLiteral(" đồng");
    QString Unit1E = QStringLiteral(" dollars");
    QString Unit2V = QStringLiteral(" xu");
    QString Unit2E = QStringLiteral(" cents");
    QString EndPoint = QStringLiteral(".");
    int DecTransV = 1;          // 1: sub-units in words; other: as digits
    int DecTransE = 1;
    int FirstCharIsUpper = 1;
    QString Ngan = QStringLiteral(" ngàn");
    QString Bay = QStringLiteral(" bảy");
    QString Linh = QStringLiteral(" lẻ");
    QString Bon = QStringLiteral(" bốn");
};

inline const QString AmountWordsFileName = QStringLiteral("pelmox.ini");
inline const QString AmountWordsSection = QStringLiteral("NUM2STRING");

// The settings a file gives (the defaults for what it lacks; a missing file gives all defaults).
TQorAmountWordsSettings ReadAmountWordsSettings(const QString &fileName);

// The settings in force now.
TQorAmountWordsSettings AmountWordsSettings();

// "pelmox.ini" in the folder of the program file: where the settings are read from on first use.
QString AmountWordsFilePath();
// Rereads the settings from the given file. (IniReadFile, the shared library's entry, rereads the
// file beside the library.)
void IniReadFileFrom(const QString &fileName);
