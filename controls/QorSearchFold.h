#pragma once
// How typed texts and the texts they are looked for in are compared by the search list, its
// column conditions and the lookups: in lower case, the marks of the letters kept. In Vietnamese
// the marks make the word: «bàn» (a table) is not «bán» (to sell), nor «hạ» «hà», so a search
// typed with marks finds only the words written with those marks.
// Marks typed apart from their letter (decomposed texts) compare as the composed letter.
#include <QString>

#include <string>

QString FoldSearchText(const QString &AText);
// The compared text appended to ATo as UTF-8, without a text of its own on the way.
void AppendFoldedUtf8(const QString &AText, std::string &ATo);
