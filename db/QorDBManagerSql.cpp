/*
 * Builds the database-level statements by putting the checked name between backticks. SqlIdent
 * runs before Format, so a refused name yields no statement text. The functions only return text;
 * the caller executes it.
 */
#include "db/QorDBManagerSql.h"

#include "util/QorFormat.h"
#include "util/SqlGuards.h"

QString CreateDatabaseSql(const QString &AName)
{
    return Format(QStringLiteral("CREATE DATABASE `%s` CHARACTER SET utf8 COLLATE utf8_unicode_ci"), {SqlIdent(AName)});
}

QString UseDatabaseSql(const QString &AName)
{
    return Format(QStringLiteral("USE `%s`;"), {SqlIdent(AName)});
}

QString DropDatabaseSql(const QString &AName)
{
    return Format(QStringLiteral("DROP DATABASE `%s`"), {SqlIdent(AName)});
}

QString DropDatabaseIfExistsSql(const QString &AName)
{
    return Format(QStringLiteral("DROP DATABASE IF EXISTS `%s`"), {SqlIdent(AName)});
}
