/*
 * Reads the SQL scripts compiled into the program as resources and runs the base set on a
 * connection to lay down the database's structure, with the info table made last.
 */
#include "db/QorSchema.h"

#include "db/QorDBInfo.h"
#include "platform/core/QorError.h"

#include <QDir>
#include <QFile>

// The resources of a static library are registered by hand, from outside any namespace.
static void initResources()
{
    // The static's initializer registers the resources on the first call only; files under kRoot
    // cannot be opened before that.
    static const bool done = [] {
        Q_INIT_RESOURCE(QorSchema);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const QString kRoot = QStringLiteral(":/schema/");

} // namespace

QString SchemaScript(const QString &ARelativePath)
{
    initResources();
    QFile file(kRoot + ARelativePath);
    if (!file.open(QIODevice::ReadOnly))
        throw qor::Error(QStringLiteral("Chương trình thiếu tệp cấu trúc CSDL \"%1\".").arg(ARelativePath));
    return QString::fromUtf8(file.readAll());
}

QStringList BaseSchemaScripts()
{
    initResources();
    // Sorted by name because LoadBaseSchema runs them in this order: 10.sql would come before
    // 2.sql.
    QStringList names = QDir(kRoot + QStringLiteral("base")).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (QString &name : names)
        name.prepend(QStringLiteral("base/"));
    return names;
}

void LoadBaseSchema(TQorConnection &AConnection)
{
    for (const QString &path : BaseSchemaScripts())
        AConnection.ExecuteDirect(SchemaScript(path));
    if (!CreateDBInfoTable(AConnection))
        AConnection.ExecuteDirect(SchemaScript(QStringLiteral("upgrade/dbinfo.sql"))); // raises the reason
}
