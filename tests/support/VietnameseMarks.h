#pragma once
// A Vietnamese user's desktop for as long as the scope lives: the C library's locale and Qt's
// default locale are vi_VN (the decimal comma, '.' for thousands), and the program's own number
// marks are ',' for decimals and '.' for thousands. Everything is put back at the end.
//
// The locale must exist on the machine (scripts/setup makes vi_VN.UTF-8): a test that means to
// run under it fails when it is missing instead of passing under the C locale unseen.
#include "util/QorFormat.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace qortest {

class VietnameseMarks
{
public:
    // AOnlyProgramMarks keeps the C library and Qt as they are and changes only the program's marks.
    explicit VietnameseMarks(bool AOnlyProgramMarks = false)
        : m_savedC(std::setlocale(LC_ALL, nullptr)), m_savedQt(QLocale()), m_savedMarks(FormatSettings())
    {
        if (!AOnlyProgramMarks) {
            m_available = std::setlocale(LC_ALL, "vi_VN.UTF-8") != nullptr;
            EXPECT_TRUE(m_available) << "the locale vi_VN.UTF-8 is missing: scripts/setup makes it";
            QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
        }
        FormatSettings().DecimalSeparator = u',';
        FormatSettings().ThousandSeparator = u'.';
        FormatSettings().ShortDateFormat = QStringLiteral("dd/MM/yyyy");
        FormatSettings().DateSeparator = u'/';
    }
    ~VietnameseMarks()
    {
        FormatSettings() = m_savedMarks;
        QLocale::setDefault(m_savedQt);
        std::setlocale(LC_ALL, m_savedC.c_str());
    }
    VietnameseMarks(const VietnameseMarks &) = delete;
    VietnameseMarks &operator=(const VietnameseMarks &) = delete;

    bool Available() const { return m_available; }

private:
    std::string m_savedC;
    QLocale m_savedQt;
    TQorFormatSettings m_savedMarks;
    bool m_available = true;
};

} // namespace qortest
