#pragma once
// A zip package written as it goes, part after part, a part's bytes in as many pieces as the
// writer likes, so that a long document never stands whole in memory. The package is made in a
// fresh file of its own beside its place (created exclusively under a name nobody can foresee, so
// a link planted there is never written through) and takes its name only when whole: a failed or
// abandoned package leaves an older file of that name as it was.
#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace rpt {

class ZipWriter
{
public:
    explicit ZipWriter(const QString &path);   // throws qor::Error naming the file
    ~ZipWriter();                              // without Commit(), the package is dropped
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    // A part: stored as it is (OpenDocument's "mimetype" must be) or compressed.
    void BeginPart(const QString &name, bool stored = false);
    void Write(const QByteArray &bytes) { Write(bytes.constData(), bytes.size()); }
    void Write(const char *bytes, qsizetype size);
    void EndPart();
    void AddPart(const QString &name, const QByteArray &bytes, bool stored = false);

    // Finishes the package and gives it its name; throws qor::Error naming the file.
    void Commit();

private:
    void Check(bool ok);
    QString m_path;
    QSaveFile m_file;
    void *m_zip = nullptr;
    bool m_inPart = false;
};

} // namespace rpt
