// The picture window from outside the program: a C program that knows only the C interfaces loads
// libqorpicture.so (and libqorutil.so for a cell to hand it) and shows, hides and closes the
// window; and the spreadsheet object a picture belongs to, kept by the window with its sheet and
// workbook names.
#include "controls/QorShowPicture.h"
#include "platform/com/Dispatch.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(PictureLibraryTest, AProgramOutsideLoadsTheLibraryAndCallsTheWindow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("anh.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));

    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral(QORPICTURE_CLIENT),
                 {QStringLiteral(QORPICTURE_LIBRARY), QStringLiteral(QORUTIL_LIBRARY), picture,
                  dir.filePath(QStringLiteral("so.xlsx"))});
    ASSERT_TRUE(client.waitForFinished(60000));
    const QString errors = QString::fromUtf8(client.readAllStandardError());
    ASSERT_EQ(client.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    ASSERT_EQ(client.exitCode(), 0) << errors.toStdString();
    const QStringList lines = QString::fromUtf8(client.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("show window"), QStringLiteral("again same"), QStringLiteral("hidden"),
                                  QStringLiteral("empty same"), QStringLiteral("null text same"), QStringLiteral("cell same"),
                                  QStringLiteral("clicked"), QStringLiteral("closed"), QStringLiteral("reopened window"),
                                  QStringLiteral("done")}))
        << errors.toStdString();
}

// An object of a spreadsheet host, as late binding sees it: a type name and object-valued
// properties by name, plus a text "Name". Objects handed out carry a reference for the caller.
class HostObject : public com::Dispatch
{
public:
    HostObject(QString AType, QString AName) : type(std::move(AType)), name(std::move(AName)) {}
    QString type;
    QString name;
    QList<std::pair<QString, HostObject *>> properties;

    com::HRESULT GetIDsOfNames(const QStringList &ANames, std::uint32_t, QVector<com::DISPID> &AIds) override
    {
        AIds = QVector<com::DISPID>(ANames.size(), com::DISPID_UNKNOWN);
        if (ANames.value(0) == QStringLiteral("Name")) {
            AIds[0] = 0;
            return com::S_OK;
        }
        for (int i = 0; i < properties.size(); ++i)
            if (properties[i].first == ANames.value(0)) {
                AIds[0] = i + 1;
                return com::S_OK;
            }
        return com::DISP_E_UNKNOWNNAME;
    }
    com::HRESULT Invoke(com::DISPID AMember, std::uint32_t, std::uint16_t, const com::DispParams &, QVariant *AResult,
                        com::ExcepInfo *, std::uint32_t *) override
    {
        if (AMember == 0) {
            if (AResult)
                *AResult = name;
            return com::S_OK;
        }
        HostObject *object = properties.value(AMember - 1).second;
        if (!object)
            return com::DISP_E_MEMBERNOTFOUND;
        object->AddRef();
        if (AResult)
            *AResult = com::VariantFromDispatch(object);
        return com::S_OK;
    }
    QString TypeInfoName(std::uint32_t) const override { return type; }

    // The tests' own reference, given back at the end.
    void drop() { Release(); }
};

TEST(PictureLibraryTest, TheWindowKeepsTheCellOrTheShapeWithItsTopLeftCell)
{
    // Workbook "Sổ.xlsx" > sheet "Hàng" > cell B2; a picture shape whose top-left cell is B2.
    auto *book = new HostObject(QStringLiteral("Workbook"), QStringLiteral("Sổ.xlsx"));
    auto *sheet = new HostObject(QStringLiteral("Worksheet"), QStringLiteral("Hàng"));
    sheet->properties << std::pair{QStringLiteral("Parent"), book};
    auto *cell = new HostObject(QStringLiteral("Range"), QStringLiteral("B2"));
    cell->properties << std::pair{QStringLiteral("Worksheet"), sheet};
    auto *shape = new HostObject(QStringLiteral("Shape"), QStringLiteral("Ảnh 1"));
    shape->properties << std::pair{QStringLiteral("TopLeftCell"), cell};

    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("anh.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));

    // A cell: kept as the cell, no shape; the names its sheet and workbook tell.
    TfrmQorShowPicture *window = ShowPictureForm(picture, cell);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Cell(), cell);
    EXPECT_EQ(window->Shape(), nullptr);
    EXPECT_EQ(window->SheetName(), QStringLiteral("Hàng"));
    EXPECT_EQ(window->WorkbookName(), QStringLiteral("Sổ.xlsx"));
    EXPECT_EQ(cell->References(), 2) << "the test's and the window's";
    EXPECT_EQ(sheet->References(), 1) << "the sheet read for its name is given back";

    // A shape: kept with its top-left cell; no object keeps what was; the shape's picture shows.
    EXPECT_EQ(ShowPictureForm(picture, shape), window);
    EXPECT_EQ(window->Shape(), shape);
    EXPECT_EQ(window->Cell(), cell);
    EXPECT_EQ(ShowPictureForm(picture, nullptr), window);
    EXPECT_EQ(window->Shape(), shape);
    EXPECT_EQ(shape->References(), 2);
    EXPECT_EQ(cell->References(), 2) << "the cell of the shape replaces the cell given before";

    // Closed for good: every reference the window held is given back.
    ClosePictureForm(true);
    EXPECT_EQ(shape->References(), 1);
    EXPECT_EQ(cell->References(), 1);
    EXPECT_EQ(book->References(), 1);
    for (HostObject *object : {shape, cell, sheet, book})
        object->drop();
}

} // namespace
