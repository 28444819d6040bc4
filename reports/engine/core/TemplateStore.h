#pragma once
// Where templates are read from and saved to. The program's own templates lie below the program
// folder, where every update of the program writes them again; a template the user designs is
// kept in the user's own folder, under the same name relative to the program folder, and read
// from there first. A template outside the program folder (one the user picked) is read and saved
// where it is.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace rpt {

// The user's own folder of templates; empty (the default) keeps every template where it is. The
// program sets it at its start.
void SetUserTemplateFolder(const QString &folder);
QString UserTemplateFolder();

// The user's folder of this run: "Tavrin/<the program's short name>" under the user's local
// application data (the XDG data folder).
QString DefaultUserTemplateFolder();

// Where the user's own copy of the template named path is kept (whether or not it is there yet);
// the path itself, as found on the disk, when there is no user folder or the template does not lie
// below the program folder.
QString UserTemplatePath(const QString &path);

// The file to read for the template named path: the user's own copy when there is one, else the
// path as found on the disk (without regard to letter case).
QString TemplateFileToRead(const QString &path);

// The folders a picture file named by the template name in folder is taken from, in the order
// looked in: beside the user's own copy when that is what the template is read from, then folder
// (beside the program's template, so that its pictures still print after the user saves a
// design); folder alone otherwise. None without a folder.
QStringList TemplatePictureFolders(const QString &folder, const QString &name);

// Saves bytes as the template named path, into the user's copy (UserTemplatePath): the file read
// until now (TemplateFileToRead) is kept beside it as its backup (TemplateBackupPath), both written
// whole before either replaces anything; the new file must read back as a template. A link or
// anything but a plain file at either name is refused. Throws qor::Error saying why, with both
// files as they were.
void StoreTemplate(const QString &path, const QByteArray &bytes);

} // namespace rpt
