#pragma once
// How typed texts and the texts they are looked for in are compared by every search of the
// lookups and the search list: lower case, and the marks of Vietnamese letters taken off, so that
// "gao" finds "Gạo", "duong" finds "Đường" and "luong thuc" finds "Lương thực", as most users
// type without marks. A text typed with marks is folded the same way (it finds the same rows).
// Marks typed apart from their letter (decomposed texts) fold as the composed letter does.
#include <QString>

#include <string>

QString FoldSearchText(const QString &AText);
// The folded text appended to ATo as UTF-8, without a text of its own on the way.
void AppendFoldedUtf8(const QString &AText, std::string &ATo);
