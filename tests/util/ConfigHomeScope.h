#pragma once
// Points the user's configuration folder (and so the registry file) at a fresh folder for the
// scope's life.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class ConfigHomeScope
{
public:
    ConfigHomeScope() : m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path()));
    }
    ~ConfigHomeScope()
    {
        if (m_saved.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_saved);
    }
    QString path() const { return m_home.path(); }

private:
    QTemporaryDir m_home;
    QByteArray m_saved;
};
