// The document exports of long reports: time per page and peak memory of the DOCX and ODT exports
// of 1,000 and 10,000 pages, each beside a floor that writes the very same package parts (read
// back from the export's own file, so byte for byte the same) with zlib at the export's
// compression level into a zip file of its own. Program and floor run in turns, each in a child
// process of its own (so that its peak, from getrusage, is its own: what the child holds once the
// report is laid out, or the parts are read, is taken away), best of five, the machine's load
// printed beside each size. Arguments: page counts (default 1000 10000); "pdf" anywhere adds the
// PDF export of the same report as an extra line (one run); "keep DIR" copies each export's file
// into DIR, to compare the bytes of two builds; "gif [pages...]" times the GIF export alone.
#include "HandReport.h"
#include "MachineLoad.h"

#include "platform/core/ProcessSetup.h"
#include "reports/engine/filters/ReportExports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unzip.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A page of a long list: a heading and 40 lines of five columns.
rpt::PreparedReport LongReport(int pages)
{
    rpt::PreparedReport report;
    for (int p = 0; p < pages; ++p) {
        QList<rpt::PreparedItem> items{hand::Text(40, 20, QStringLiteral("Sổ chi tiết vật tư – trang %1").arg(p + 1))};
        for (int line = 0; line < 40; ++line) {
            const double top = 60 + line * 24;
            const int n = p * 40 + line + 1;
            items << hand::Text(40, top, QString::number(n), n, 40) << hand::Text(90, top, QStringLiteral("Hàng số %1 – ống nhựa Φ21").arg(n), {}, 250)
                  << hand::Text(350, top, QStringLiteral("cái"), {}, 50) << hand::Text(410, top, QStringLiteral("%1").arg(n * 3), n * 3, 80)
                  << hand::Text(500, top, QStringLiteral("%1").arg(n * 12500), double(n) * 12500, 120);
        }
        report.pages.append(hand::Page(items));
    }
    return report;
}

long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Figures
{
    double seconds = 0;
    long peakKb = 0;    // the whole child's
    long workKb = 0;    // above what the child held before the timed work
};

// Runs prepare, then the timed work, in a child process of its own, and brings back its figures.
Figures InChild(const std::function<void()> &prepare, const std::function<void()> &work)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        prepare();
        const long before = PeakKb();
        QElapsedTimer timer;
        timer.start();
        work();
        Figures f{timer.nsecsElapsed() / 1e9, PeakKb(), 0};
        f.workKb = f.peakKb - before;
        [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &f, sizeof f);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Figures f;
    [[maybe_unused]] const ssize_t read = ::read(pipeFds[0], &f, sizeof f);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return f;
}

// The export of a laid-out report of that many pages into file.
Figures MeasureExport(const QString &id, int pages, const QString &file)
{
    rpt::PreparedReport report;
    return InChild([&] { report = LongReport(pages); },
                   [&] { rpt::FindExportFormat(id)->write(report, file, QStringLiteral("Sổ dài")); });
}

struct Part
{
    std::string name;
    std::string bytes;
    bool stored = false;
};

// The parts of a package in their order, as its zip holds them.
std::vector<Part> ReadParts(const QString &package)
{
    std::vector<Part> parts;
    unzFile zip = unzOpen64(QFile::encodeName(package).constData());
    if (!zip)
        qFatal("cannot open %s", qPrintable(package));
    for (int at = unzGoToFirstFile(zip); at == UNZ_OK; at = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[512];
        unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        Part part{name, std::string(size_t(info.uncompressed_size), '\0'), info.compression_method == 0};
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            qFatal("cannot read %s of %s", name, qPrintable(package));
        for (size_t done = 0; done < part.bytes.size();) {
            const int got = unzReadCurrentFile(zip, part.bytes.data() + done, unsigned(std::min<size_t>(part.bytes.size() - done, 1u << 30)));
            if (got <= 0)
                qFatal("cannot read %s of %s", name, qPrintable(package));
            done += size_t(got);
        }
        unzCloseCurrentFile(zip);
        parts.push_back(std::move(part));
    }
    unzClose(zip);
    return parts;
}

// The floor's zip: each part behind its local header, deflated raw by zlib at its default level
// (as the export asks minizip for) or stored, its CRC and sizes after it, then the central
// directory. No zip64: the parts of these reports stay well below 4 GB.
class FloorZip
{
public:
    explicit FloorZip(const char *path) : m_file(std::fopen(path, "wb")) {}
    ~FloorZip() { std::fclose(m_file); }

    void Add(const Part &part)
    {
        Entry entry{part.name, uint32_t(crc32(0, reinterpret_cast<const Bytef *>(part.bytes.data()), uInt(part.bytes.size()))), 0,
                    uint32_t(part.bytes.size()), m_offset, uint16_t(part.stored ? 0 : Z_DEFLATED)};
        Header(entry, 0x04034b50);
        if (part.stored) {
            Put(part.bytes.data(), part.bytes.size());
            entry.compressed = entry.size;
        } else
            entry.compressed = Deflate(part.bytes);
        std::string descriptor;
        Le(descriptor, 0x08074b50, 4);
        Le(descriptor, entry.crc, 4);
        Le(descriptor, entry.compressed, 4);
        Le(descriptor, entry.size, 4);
        Put(descriptor.data(), descriptor.size());
        m_entries.push_back(entry);
    }

    void Finish()
    {
        const uint32_t directory = m_offset;
        for (const Entry &entry : m_entries)
            Header(entry, 0x02014b50);
        std::string end;
        Le(end, 0x06054b50, 4);
        Le(end, 0, 4);
        Le(end, m_entries.size(), 2);
        Le(end, m_entries.size(), 2);
        Le(end, m_offset - directory, 4);
        Le(end, directory, 4);
        Le(end, 0, 2);
        Put(end.data(), end.size());
        std::fflush(m_file);
    }

private:
    struct Entry
    {
        std::string name;
        uint32_t crc = 0, compressed = 0, size = 0, offset = 0;
        uint16_t method = 0;
    };

    static void Le(std::string &out, uint64_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
    }

    void Put(const char *data, size_t size)
    {
        std::fwrite(data, 1, size, m_file);
        m_offset += uint32_t(size);
    }

    // A local header (its sizes in the descriptor after the data) or a central directory entry.
    void Header(const Entry &entry, uint32_t signature)
    {
        const bool central = signature == 0x02014b50;
        std::string out;
        Le(out, signature, 4);
        if (central)
            Le(out, 20, 2);
        Le(out, 20, 2);
        Le(out, 8, 2);   // sizes follow the data
        Le(out, entry.method, 2);
        Le(out, 0, 4);   // time and date
        Le(out, central ? entry.crc : 0, 4);
        Le(out, central ? entry.compressed : 0, 4);
        Le(out, central ? entry.size : 0, 4);
        Le(out, entry.name.size(), 2);
        Le(out, 0, 2);
        if (central) {
            Le(out, 0, 2 + 2 + 2 + 4);
            Le(out, entry.offset, 4);
        }
        out += entry.name;
        Put(out.data(), out.size());
    }

    uint32_t Deflate(const std::string &bytes)
    {
        z_stream z{};
        deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
        z.avail_in = uInt(bytes.size());
        char out[1 << 16];
        uint32_t written = 0;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef *>(out);
            z.avail_out = sizeof out;
            status = deflate(&z, Z_FINISH);
            Put(out, sizeof out - z.avail_out);
            written += uint32_t(sizeof out - z.avail_out);
        }
        deflateEnd(&z);
        return written;
    }

    std::FILE *m_file;
    uint32_t m_offset = 0;
    std::vector<Entry> m_entries;
};

// The floor: the parts of the export's package written into a zip of its own.
Figures MeasureFloor(const QString &package, const QString &file)
{
    std::vector<Part> parts;
    return InChild([&] { parts = ReadParts(package); },
                   [&] {
                       FloorZip zip(QFile::encodeName(file).constData());
                       for (const Part &part : parts)
                           zip.Add(part);
                       zip.Finish();
                   });
}

// Whether two packages hold the same parts, byte for byte, in the same order.
bool SameParts(const QString &a, const QString &b)
{
    const std::vector<Part> x = ReadParts(a), y = ReadParts(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].name != y[i].name || x[i].bytes != y[i].bytes || x[i].stored != y[i].stored)
            return false;
    return true;
}

void PrintLine(const char *kind, int pages, const Figures &f)
{
    std::printf("%-12s %6d %10.3f %12.3f %14.1f %16.1f\n", kind, pages, f.seconds, f.seconds * 1000 / pages, f.peakKb / 1024.0,
                f.workKb / 1024.0);
}

void PrintHeading()
{
    std::printf("%-12s %6s %10s %12s %14s %16s\n", "kind", "pages", "seconds", "ms a page", "peak MB", "work's MB");
}

// Each export beside its floor, program and floor in turns, best of five.
void OfficeSection(const QList<int> &sizes, const QString &folder, bool pdf, const QString &keep)
{
    std::printf("DOCX and ODT beside a zip floor of the same parts (zlib, default level), best of 5, each in a child process\n");
    for (const int pages : sizes) {
        std::printf("\n%d pages (load %s before)\n", pages, qPrintable(qorbench::LoadNow()));
        PrintHeading();
        for (const QString id : {QStringLiteral("docx"), QStringLiteral("odt")}) {
            const QString file = folder + QStringLiteral("/dai.") + id, floorFile = folder + QStringLiteral("/floor.zip");
            Figures program, floor;
            for (int run = 0; run < 5; ++run) {
                QFile::remove(file);
                const Figures p = MeasureExport(id, pages, file);
                const Figures f = MeasureFloor(file, floorFile);
                if (run == 0 || p.seconds < program.seconds)
                    program = p;
                if (run == 0 || f.seconds < floor.seconds)
                    floor = f;
            }
            const bool same = SameParts(file, floorFile);
            PrintLine(qPrintable(id), pages, program);
            PrintLine(qPrintable(id + QStringLiteral(" floor")), pages, floor);
            std::printf("%-12s %6d %10.2f x the floor (goal <= 1.50); floor's parts byte-identical: %s; load %s\n", qPrintable(id), pages,
                        program.seconds / floor.seconds, same ? "yes" : "NO", qPrintable(qorbench::LoadNow()));
            if (!keep.isEmpty()) {
                const QString kept = QStringLiteral("%1/%2-pages.%3").arg(keep).arg(pages).arg(id);
                QFile::remove(kept);
                QFile::copy(file, kept);
            }
            QFile::remove(floorFile);
            std::fflush(stdout);
        }
        if (pdf) {
            const Figures f = MeasureExport(QStringLiteral("pdf"), pages, folder + QStringLiteral("/dai.pdf"));
            PrintLine("pdf (1 run)", pages, f);
            std::fflush(stdout);
        }
    }
}

// The GIF export writes a file a page: its time a page and its peak beside the PDF's, each the best
// of a few runs (the machine is shared), with the load they ran under.
void GifSection(const QList<int> &sizes, const QString &folder)
{
    std::printf("GIF beside PDF, best of 3 runs; load %s\n", qPrintable(qorbench::LoadNow()));
    PrintHeading();
    for (const int pages : sizes)
        for (const QString id : {QStringLiteral("pdf"), QStringLiteral("gif")}) {
            Figures best;
            for (int run = 0; run < 3; ++run) {
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                const Figures f = MeasureExport(id, pages, folder + QStringLiteral("/dai.") + id);
                if (run == 0 || f.seconds < best.seconds)
                    best = f;
            }
            PrintLine(qPrintable(id), pages, best);
            std::fflush(stdout);
        }
    QDir(folder).removeRecursively();
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    bool gif = false, pdf = false;
    QString keep;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "gif") == 0)
            gif = true;
        else if (qstrcmp(argv[i], "pdf") == 0)
            pdf = true;
        else if (qstrcmp(argv[i], "keep") == 0 && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            sizes << QString::fromLatin1(argv[i]).toInt();
    }
    QTemporaryDir dir;
    // The GIF export alone (a file a page, so 3,000 pages write 3,000 files).
    if (gif) {
        GifSection(sizes.isEmpty() ? QList<int>{3000} : sizes, dir.filePath(QStringLiteral("gif")));
        return 0;
    }
    OfficeSection(sizes.isEmpty() ? QList<int>{1000, 10000} : sizes, dir.path(), pdf, keep);
    return 0;
}
