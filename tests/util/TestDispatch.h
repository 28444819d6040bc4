#pragma once
// An automation object for tests: it knows the members and argument names it is given, records
// every call, answers properties from a table and fails where told to.
#include "platform/com/Dispatch.h"

#include <QHash>
#include <QVariant>

class TestDispatch final : public com::Dispatch
{
public:
    struct Call
    {
        QString member;
        std::uint16_t flags;
        com::DispParams params;
        bool askedException;
    };

    explicit TestDispatch(QStringList names, QString typeName = QString())
        : m_names(std::move(names)), m_typeName(std::move(typeName))
    {
    }

    QHash<QString, QVariant> properties; // answers of property reads
    QList<Call> calls;
    com::HRESULT failWith = com::S_OK;   // what every call answers when not S_OK
    com::ExcepInfo exception;            // filled in when failWith is DISP_E_EXCEPTION
    bool *released = nullptr;            // set when the object goes

    com::HRESULT GetIDsOfNames(const QStringList &names, std::uint32_t, QVector<com::DISPID> &ids) override
    {
        ids.clear();
        com::HRESULT result = com::S_OK;
        for (const QString &name : names) {
            const qsizetype at = m_names.indexOf(name);
            ids.append(at < 0 ? com::DISPID_UNKNOWN : com::DISPID(at + 1));
            if (at < 0)
                result = com::DISP_E_UNKNOWNNAME;
        }
        return result;
    }

    com::HRESULT Invoke(com::DISPID member, std::uint32_t, std::uint16_t flags, const com::DispParams &params,
                        QVariant *result, com::ExcepInfo *excepInfo, std::uint32_t *argErr) override
    {
        const QString name = m_names.value(member - 1);
        calls.append(Call{name, flags, params, excepInfo != nullptr});
        if (failWith != com::S_OK) {
            if (excepInfo && failWith == com::DISP_E_EXCEPTION)
                *excepInfo = exception;
            if (argErr)
                *argErr = 2;
            return failWith;
        }
        if (result && (flags & com::DISPATCH_PROPERTYGET))
            *result = properties.value(name);
        else if (result)
            *result = QStringLiteral("result of ") + name;
        return com::S_OK;
    }

    QString TypeInfoName(std::uint32_t) const override { return m_typeName; }

protected:
    ~TestDispatch() override
    {
        if (released)
            *released = true;
    }

private:
    QStringList m_names;
    QString m_typeName;
};
