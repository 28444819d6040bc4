#pragma once
// The pictures a report prints, read from a file of the template's folders, an embedded object or
// a field's bytes. Each is decoded once and kept at most at the resolution it prints at, and all
// of one report's pictures (charts included) within one memory budget, with the bytes of the
// picture files read: a file is read once, however many objects name it and however they spell
// it (found by its canonical path). A picture that cannot be read, is too large, or names a file
// outside the template's folders or no regular file refuses the report with a message naming its
// object.
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <utility>

namespace rpt {

// Pixels to the report unit a picture is kept at: about 288 dots to the inch.
constexpr double PicturePixelsPerUnit = 3;
// The largest picture read (its own pixels), and the most a report's pictures hold together.
constexpr qint64 MaxPictureSourcePixels = 50'000'000;
constexpr qint64 MaxPictureMemory = qint64(256) << 20;
// The largest picture file read.
constexpr qint64 MaxPictureFileBytes = qint64(64) << 20;

class ReportPictures
{
public:
    // folders: the template's folders, the only places its pictures' files are taken from, a
    // relative name from the first that holds it; budget: the most the pictures may hold together.
    explicit ReportPictures(QStringList folders, qint64 budget = MaxPictureMemory);

    // The picture of the bytes for an object printed at size report units; null for no bytes.
    QImage FromBytes(const QByteArray &bytes, const QSizeF &size, bool keepAspect, const QString &objectName);
    // The picture of the file (relative to the template's folders, or a path inside one); null when
    // there is no such file.
    QImage FromFile(const QString &file, const QSizeF &size, bool keepAspect, const QString &objectName);
    // A picture the report drew itself (a chart) counted into the budget.
    void Count(const QImage &image, const QString &objectName);
    // The files the template's pictures name (each with its object), weighed before any is read:
    // when their bytes together, each file once, are past the budget the report is refused at
    // once, naming the file that passes it, instead of after the files before it were decoded.
    void WeighFiles(const QList<std::pair<QString, QString>> &filesAndObjects);

private:
    using Sizes = QList<std::pair<QSize, QImage>>;
    // The pixels a picture printed at size report units is kept at, at most.
    static QSize Room(const QSizeF &size);
    // The picture kept at that size; null when there is none yet.
    static const QImage *Kept(const Sizes &sizes, const QSizeF &size);
    QImage Decode(const QByteArray &bytes, const QSize &room, bool keepAspect, const QString &objectName);
    // The picture of bytes at room from sizes, decoded and added when not there yet.
    QImage AtSize(Sizes &sizes, const QByteArray &bytes, const QSizeF &size, bool keepAspect, const QString &objectName);
    // The canonical path of the file a picture names; empty when there is none.
    QString FilePath(const QString &file, const QString &objectName) const;
    QByteArray FileBytes(const QString &real, const QString &file, const QString &objectName);

    QStringList m_folders;
    qint64 m_budget;
    qint64 m_used = 0;   // by the pictures kept
    qint64 m_read = 0;   // by the files read, each once
    // Decoded pictures by their bytes, at each size asked for: the same picture on every row,
    // or copied into many objects, is decoded and held once.
    QHash<QByteArray, Sizes> m_decoded;
    struct ReadFile
    {
        Sizes sizes;
    };
    QHash<QString, QString> m_paths;     // the canonical path of each name the template gives
    QHash<QString, ReadFile> m_files;    // by canonical path: the sizes decoded of each file read
};

} // namespace rpt
