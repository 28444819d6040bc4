#pragma once
// The SQL texts of the database manager. Every database name passes through SqlIdent, so a
// name is only ever a name.
#include <QString>

// "CREATE DATABASE `name` CHARACTER SET utf8 COLLATE utf8_unicode_ci": every database a restore
// or create makes (its target, its staging database, the one that keeps the old tables).
QString CreateDatabaseSql(const QString &AName);
// "USE `name`;"
QString UseDatabaseSql(const QString &AName);
// "DROP DATABASE `name`"
QString DropDatabaseSql(const QString &AName);
// "DROP DATABASE IF EXISTS `name`"
QString DropDatabaseIfExistsSql(const QString &AName);
