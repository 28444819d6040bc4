/*
 * Works out which icon belongs to a file and returns it as handles. GetAssociatedIcon is the main
 * path: it takes a location from the file itself or from the registry's classes, tries
 * ShellExtractIconEx, then ExtractModuleIcon, and at last a position in the system's icon library.
 * Both extractors read icon data through IconFile and reach iconsOf, which picks one small and one
 * large image by width. iconsOf fills only handles that are 0, so its callers clear them first.
 */
#include "util/QorIcons.h"

#include "platform/core/QorError.h"
#include "platform/win/Registry.h"
#include "platform/win/ShellFolders.h"
#include "util/QorIconFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>

namespace WindowUtils {

using namespace win;

namespace {

constexpr int MaxPath = 260;

// The extension keeps its dot: "a.tar.gz" gives ".GZ". Only the last part of the path is searched,
// so a dot in a folder name does not count.
QString upperExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// A missing key and an empty default value both come back as an empty string, which the callers
// take as no entry.
QString classesDefault(const QString &key)
{
    return RegReadString(Hive::ClassesRoot, key, QString()).value_or(QString());
}

HICON iconHandle(const QImage &image)
{
    return image.isNull() ? 0 : CreateIconHandle(QIcon(QPixmap::fromImage(image)));
}

// The table of icons of the system's icon library by extension.
int systemIconIndex(const QString &extension)
{
    // Keys are upper case with the dot, as upperExtension gives them. An extension not listed
    // gives 0, which GetAssociatedIcon takes as no fallback icon.
    static const QHash<QString, int> table = {
        {QStringLiteral(".DOC"), 1},  {QStringLiteral(".EXE"), 2},  {QStringLiteral(".COM"), 2},
        {QStringLiteral(".HLP"), 23}, {QStringLiteral(".INI"), 63}, {QStringLiteral(".INF"), 63},
        {QStringLiteral(".TXT"), 64}, {QStringLiteral(".BAT"), 65}, {QStringLiteral(".DLL"), 66},
        {QStringLiteral(".SYS"), 66}, {QStringLiteral(".VBX"), 66}, {QStringLiteral(".OCX"), 66},
        {QStringLiteral(".VXD"), 66}, {QStringLiteral(".FON"), 67}, {QStringLiteral(".TTF"), 68},
        {QStringLiteral(".FOT"), 69},
    };
    return table.value(extension, 0);
}

// The icons of a list of images: the first up to 16 wide as the small, the first wider and up
// to 32 as the large (when wanted); the walk stops when every wanted handle is set.
void iconsOf(const QList<IconFile::IconImage> &images, HICON *Large, HICON *Small)
{
    for (const IconFile::IconImage &image : images) {
        const int width = IconFile::ImageWidth(image.bytes);
        if (width <= 0)
            continue;
        // A handle already set is left alone, and an image that cannot be decoded leaves the
        // handle 0 for a later one to fill. Widths 16, 32 and 48 give small, large and nothing.
        if (width <= 16 && Small && !*Small)
            *Small = iconHandle(IconFile::DecodeImage(image));
        else if (width > 16 && width <= 32 && Large && !*Large)
            *Large = iconHandle(IconFile::DecodeImage(image));
        if ((!Large || *Large) && (!Small || *Small))
            break;
    }
}

QByteArray readAll(const QString &fileName, bool &ok)
{
    QFile file(fileName);
    ok = file.open(QIODevice::ReadOnly);
    return ok ? file.readAll() : QByteArray();
}

// The number after the "," of a location's extension part, and the location cut before its
// first ","; false when the extension part holds no ",".
bool splitLocation(QString &location, int &index)
{
    const qsizetype dot = location.lastIndexOf(u'.');
    // The search starts at the last dot, so a comma that stands only in a folder name is no
    // separator: "app.exe,3" gives index 3 and "app.exe".
    const qsizetype comma = location.indexOf(u',', dot < 0 ? 0 : dot);
    if (dot < 0 || comma < 0)
        return false;
    const QString after = location.mid(comma + 1).trimmed();
    // With nothing after the comma, the caller's index stays as it was.
    if (!after.isEmpty())
        index = after.toInt();
    location = location.left(location.indexOf(u','));
    return true;
}

} // namespace

// Looks for DefaultIcon under the key itself and, only when that key does not exist, under the
// type that the key's default value names.
QString GetDefaultIconPath(const QString &Key)
{
    QString text;
    if (RegKeyExists(Hive::ClassesRoot, Key + QStringLiteral("\\DefaultIcon"))) {
        text = classesDefault(Key + QStringLiteral("\\DefaultIcon"));
    } else {
        const QString type = classesDefault(Key);
        if (!type.isEmpty())
            text = classesDefault(type + QStringLiteral("\\DefaultIcon"));
    }
    if (text.contains(u'%')) {
        static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString expanded;
        qsizetype at = 0;
        auto matches = variable.globalMatch(text.left(MaxPath));
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            expanded += text.mid(at, m.capturedStart() - at);
            expanded += environment.contains(m.captured(1)) ? environment.value(m.captured(1)) : m.captured(0);
            at = m.capturedEnd();
        }
        expanded += text.mid(at);
        text = expanded.left(MaxPath);
        // An unknown variable or a lone percent sign is still in the text here, and everything
        // from the first percent sign on is dropped; "%1" becomes empty.
        if (const qsizetype percent = text.indexOf(u'%'); percent >= 0)
            text.truncate(percent);
    }
    if (text.startsWith(u'"'))
        text.remove(0, 1);
    if (text.endsWith(u'"'))
        text.chop(1);
    while (text.endsWith(u' ') || text.endsWith(u'"'))
        text.chop(1);
    return text;
}

QString GetOpenCommand(const QString &Key)
{
    const QString type = classesDefault(Key);
    if (type.isEmpty())
        return QString();
    return classesDefault(type + QStringLiteral("\\Shell\\Open\\Command"));
}

int ExtractIconGroup(const QString &ModuleFile, const QString &OutputFile, const QString &GroupName, HICON *Large,
                     HICON *Small)
{
    // QSaveFile replaces the target only on commit, so the early returns below leave an existing
    // output file as it was.
    QSaveFile output(OutputFile);
    if (!OutputFile.isEmpty() && !output.open(QIODevice::WriteOnly))
        return 0;
    IconFile::Module module;
    if (!module.loadFile(ModuleFile))
        return 0;
    auto images = module.group(GroupName);
    if (!images) {
        bool number = false;
        GroupName.toInt(&number);
        // No group matched: a name that is no number raises, while a number that is no group's id
        // just gives 0.
        if (!number)
            throw qor::Error(QStringLiteral("'%1' is not a valid integer value").arg(GroupName));
        return 0;
    }
    if (Large)
        *Large = 0;
    if (Small)
        *Small = 0;
    // Counts images that have data, not handles set, so the result can be above 2, or above 0 with
    // both handles still 0.
    int count = 0;
    for (const IconFile::IconImage &image : std::as_const(*images))
        count += image.bytes.isEmpty() ? 0 : 1;
    if (OutputFile.isEmpty()) {
        iconsOf(*images, Large, Small);
        return count;
    }
    // An image the module lacks is left out of the file: an empty entry would make it invalid.
    QList<IconFile::IconImage> found;
    for (const IconFile::IconImage &image : std::as_const(*images)) {
        if (!image.bytes.isEmpty())
            found << image;
    }
    output.write(IconFile::WriteIcoFile(found));
    output.commit();
    return count;
}

int ExtractModuleIcon(const QString &FileName, const QString &OutputFile, int Index, HICON *Large, HICON *Small)
{
    QString file = FileName;
    int index = Index;
    // A negative index may be replaced by one written after the file name; when there is none it
    // stays and means a group id.
    if (index < 0)
        splitLocation(file, index);
    QString module = file;
    if (upperExtension(file) != QLatin1String(".EXE")) {
        const QString location = GetDefaultIconPath(QFileInfo(file).suffix().isEmpty()
                                                        ? QString()
                                                        : QStringLiteral(".") + QFileInfo(file).suffix());
        // For anything but .EXE the type's registered location takes over both module and index,
        // provided it holds a comma; otherwise the file itself is loaded.
        if (const qsizetype comma = location.indexOf(u','); comma >= 0) {
            module = location.left(comma).trimmed();
            index = location.mid(comma + 1).trimmed().toInt();
        }
    }
    IconFile::Module loaded;
    if (!loaded.loadFile(module))
        return 0;
    const QStringList groups = loaded.groupNames();
    if (groups.isEmpty())
        return 0;
    qsizetype position = index;
    // Index -5 looks for a group listed as "5". indexOf gives -1 when there is none, and the lower
    // bound turns that into the first group.
    if (index < 0)
        position = std::max<qsizetype>(0, groups.indexOf(QString::number(-index)));
    if (position >= groups.size())
        throw qor::Error(QStringLiteral("List index out of bounds (%1)").arg(position));
    return ExtractIconGroup(module, OutputFile, groups.at(position), Large, Small);
}

int ShellExtractIconEx(const QString &Location, int Index, HICON *Large, HICON *Small)
{
    if (Large)
        *Large = 0;
    if (Small)
        *Small = 0;
    bool ok = false;
    const QByteArray bytes = readAll(Location, ok);
    if (!ok)
        return 0;
    if (const auto images = IconFile::ReadIcoFile(bytes)) {
        // An icon file counts as a single group, so only index 0 fits.
        if (Index != 0)
            return 0;
        iconsOf(*images, Large, Small);
        return (Large && *Large) || (Small && *Small) ? 1 : 0;
    }
    IconFile::Module module;
    if (!module.load(bytes))
        return 0;
    const QStringList groups = module.groupNames();
    // An index past the list gives an empty name, so that case returns 0 here instead of raising
    // as ExtractModuleIcon does.
    const QString name = Index < 0 ? QString::number(-Index) : groups.value(Index);
    const auto images = name.isEmpty() ? std::nullopt : module.group(name);
    if (!images)
        return 0;
    iconsOf(*images, Large, Small);
    return (Large && *Large) || (Small && *Small) ? 1 : 0;
}

int GetAssociatedIcon(const QString &FileName, HICON *Large, HICON *Small)
{
    HICON large = 0;
    HICON small = 0;
    // Each return of the function passes through here. The small handle may have been made equal
    // to the large one, so the two are compared before an unwanted one is destroyed; the other
    // pointer may be giving out the same handle.
    const auto finish = [&](int result) {
        if (!large && !small)
            result = 0;
        if (!small)
            small = large;
        if (Large)
            *Large = large;
        else if (large && large != small)
            DestroyIcon(large);
        if (Small)
            *Small = small;
        else if (small && small != large)
            DestroyIcon(small);
        return result;
    };
    const QString extension = upperExtension(FileName);
    if (extension.isEmpty())
        return finish(0);
    QString location;
    int index = 0;
    if (QFileInfo::exists(FileName) && (extension == QLatin1String(".EXE") || extension == QLatin1String(".ICO"))) {
        location = FileName;
    } else {
        const QString type = classesDefault(extension);
        if (!type.isEmpty())
            location = classesDefault(type + QStringLiteral("\\DefaultIcon"));
        if (location.isEmpty()) {
            const QString command = GetOpenCommand(extension);
            const qsizetype first = command.indexOf(u'"');
            // From "C:\Apps\edit.exe" "%1" the part between the first two quotes is taken; a
            // command without quotes is used as it is.
            const qsizetype second = first < 0 ? -1 : command.indexOf(u'"', first + 1);
            location = second > first ? command.mid(first + 1, second - first - 1) : command;
        }
    }
    int result = 0;
    bool fallback = location.isEmpty();
    if (!fallback) {
        if (splitLocation(location, index))
            location.remove(u'"');
        result = ShellExtractIconEx(location, index, &large, &small);
        // The second extractor differs in following the type's registered location and in taking
        // the first group for an unknown id.
        if (result <= 0)
            result = ExtractModuleIcon(location, QString(), index, &large, &small);
        fallback = result == 0;
    }
    if (fallback) {
        // The system's icon library: none exists on this desktop unless one is put beside the program.
        location = QDir(SystemDirectory()).filePath(QStringLiteral("SHELL32.DLL"));
        if (!QFileInfo::exists(location))
            location = QFileInfo::exists(QStringLiteral("SHELL32.DLL")) ? QDir::current().filePath(QStringLiteral("SHELL32.DLL"))
                                                                         : QString();
        index = systemIconIndex(extension);
        if (index == 0 || location.isEmpty())
            return finish(result);
        result = ShellExtractIconEx(location, index, &large, &small);
    }
    return finish(large ? std::max(result, 1) : result);
}

} // namespace WindowUtils
