#pragma once
// The system's error type: every error the user may see carries a ready text (Vietnamese where
// the user sees it). Secrets are masked before the text is stored, so what() is always safe to
// show or log.
#include <QByteArray>
#include <QString>
#include <exception>

namespace qor {

class Error : public std::exception
{
public:
    explicit Error(const QString &text);
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

} // namespace qor
