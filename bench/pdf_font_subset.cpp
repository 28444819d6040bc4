// The PDF export's font subset step for one font: the glyphs of a page of Vietnamese text kept,
// every other glyph left empty, the tables a PDF reader needs written as one font file. The floor
// subsets the same glyphs of the same font with HarfBuzz, on the font's bytes held in memory as
// the program holds them, and takes the same tables out; beside it the same floor opening the
// font file on every run, which the program never does. Each figure is the best of five runs,
// printed with the machine's load.
#include "MachineLoad.h"
#include "platform/core/ProcessSetup.h"
#include "reports/engine/core/PdfFont.h"

#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QRawFont>

#include <hb-subset.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QString PageText = QStringLiteral(
    "CÔNG TY TNHH THƯƠNG MẠI DỊCH VỤ — PHIẾU XUẤT KHO KIÊM HÓA ĐƠN BÁN HÀNG\n"
    "Gạo tám thơm, nước mắm Phú Quốc, đường kính trắng, dầu ăn, bột giặt, xà phòng\n"
    "Số lượng Đơn giá Thành tiền Thuế GTGT Tổng cộng tiền thanh toán bằng chữ: "
    "Một triệu hai trăm ba mươi bốn nghìn năm trăm sáu mươi bảy đồng chẵn 0123456789 ,.;:()/%");

double BestOfFiveMs(const std::function<void()> &run)
{
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// HarfBuzz on the font in the blob, the glyphs kept under their numbers, the same tables taken
// out; the blob is released.
qsizetype FloorSubsetBytes(hb_blob_t *blob, const std::vector<quint32> &glyphs)
{
    hb_face_t *face = hb_face_create(blob, 0);
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    hb_set_t *set = hb_subset_input_glyph_set(input);
    for (const quint32 g : glyphs)
        hb_set_add(set, g);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t *subset = hb_subset_or_fail(face, input);
    qsizetype bytes = 0;
    for (const char *tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
        hb_blob_t *table = hb_face_reference_table(subset, hb_tag_from_string(tag, 4));
        unsigned length = 0;
        const char *data = hb_blob_get_data(table, &length);
        bytes += QByteArray(data, qsizetype(length)).size();
        hb_blob_destroy(table);
    }
    hb_face_destroy(subset);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    qor::PrepareProcessEnvironment();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Không mở được phông chữ %s\n", qPrintable(path));
        return 1;
    }
    const QByteArray fontData = file.readAll();
    const QRawFont font(fontData, 12);
    if (!rpt::PdfFont::Embeddable(font)) {
        std::fprintf(stderr, "Phông chữ %s không nhúng được\n", qPrintable(path));
        return 1;
    }
    const QList<quint32> indexes = font.glyphIndexesForString(PageText);
    std::vector<quint32> glyphs(indexes.begin(), indexes.end());

    qsizetype programBytes = 0;
    // The export makes one font object per font and subsets it once at the end: both are timed.
    const double programMs = BestOfFiveMs([&] {
        rpt::PdfFont pdfFont(font);
        for (const quint32 g : glyphs)
            pdfFont.Use(g);
        programBytes = pdfFont.Subset().size();
    });
    qsizetype floorBytes = 0, fileFloorBytes = 0;
    const double floorMs = BestOfFiveMs([&] {
        floorBytes = FloorSubsetBytes(hb_blob_create(fontData.constData(), unsigned(fontData.size()),
                                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr),
                                      glyphs);
    });
    const double fileFloorMs = BestOfFiveMs(
        [&] { fileFloorBytes = FloorSubsetBytes(hb_blob_create_from_file(path.toLocal8Bit().constData()), glyphs); });

    std::printf("font subset: %s, %lld glyph uses, load %s\n", qPrintable(path), static_cast<long long>(glyphs.size()),
                qPrintable(qorbench::LoadNow()));
    std::printf("  program (font object + subset): %.3f ms, %lld bytes\n", programMs,
                static_cast<long long>(programBytes));
    std::printf("  floor (HarfBuzz on the font in memory): %.3f ms, %lld bytes of tables\n", floorMs,
                static_cast<long long>(floorBytes));
    std::printf("  ratio %.2fx\n", floorMs > 0 ? programMs / floorMs : 0.0);
    std::printf("  the floor opening the font file on every run: %.3f ms, %lld bytes of tables (ratio %.2fx)\n",
                fileFloorMs, static_cast<long long>(fileFloorBytes), fileFloorMs > 0 ? programMs / fileFloorMs : 0.0);
    return 0;
}
