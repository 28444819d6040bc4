#pragma once
// Where templates are read from and saved to. The program's own templates lie below the program
// folder, where every update of the program writes them again; a template the user designs is
// kept in the user's own folder, under the same name relative to the program folder, and read
// from there first. A template outside the program folder (one the user picked) is read and saved
// where it is.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace rpt {

// The user's own folder of templates; empty (the default) keeps every template where it is. The
// program sets it at its start.
void SetUserTemplateFolder(const QString &folder);
QString UserTemplateFolder();

// The user's folder of this run: "Tavrin/<the program's short name>" under the user's local
// application data: XDG_DATA_HOME when it is an absolute path, as the XDG rules say, else
// ~/.local/share.
QString DefaultUserTemplateFolder();

// The largest template file read: a template holds its pictures, and the largest the program
// ships is a few tens of kilobytes.
constexpr qint64 MaxTemplateBytes = qint64(2) << 20;

// Where the user's own copy of the template named path is kept (whether or not it is there yet);
// the path itself, as found on the disk, when there is no user folder or the template does not lie
// below the program folder.
QString UserTemplatePath(const QString &path);

// The file to read for the template named path: the user's own copy when there is one the user
// can trust, else the path as found on the disk (without regard to letter case). A copy is
// trusted when it and every folder from the user's folder down to it are the user's own, no other
// user can write them and none is a link, and no folder above the user's folder is another user's
// (but the system's) or writable by others without the sticky bit; a copy that is not is passed
// over, and notUsed says why.
struct TemplateSource
{
    QString file;
    bool userCopy = false;
    QString notUsed;   // why the user's copy there is was not read; empty when none was passed over
};
TemplateSource TemplateToRead(const QString &path);
QString TemplateFileToRead(const QString &path);

// The bytes of the template file source names (a user's copy opened without following a link);
// throws qor::Error naming shownName when it cannot be read or is larger than MaxTemplateBytes.
QByteArray ReadTemplateBytes(const TemplateSource &source, const QString &shownName);

// The folders a picture file named by the template name in folder is taken from, in the order
// looked in: beside the user's own copy when that is what the template is read from, then folder
// (beside the program's template, so that its pictures still print after the user saves a
// design); folder alone otherwise. None without a folder.
QStringList TemplatePictureFolders(const QString &folder, const QString &name);

// Saves bytes as the template named path, into the user's copy (UserTemplatePath): the file read
// until now (TemplateFileToRead) is kept beside it as its backup (TemplateBackupPath), both written
// whole before either replaces anything; the new file must read back as a template. A link or
// anything but a plain file at either name is refused, and so is a user's folder (or a folder of
// it on the way, or above it) the copy would not be trusted in; the folders missing are made the
// user's alone (0700, whatever the umask). A copy that is passed over at reading is never written
// over: the save is refused saying why and how to make the copy trusted. Throws qor::Error saying
// why, with both files as they were.
void StoreTemplate(const QString &path, const QByteArray &bytes);

} // namespace rpt
