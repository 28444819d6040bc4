// The screen of the main window, shown while no tab is open: a picture of the user's choice
// stretched behind, and in the middle the picture panel with the working company's header and
// the picture again. The picture is kept in the settings file (DISPLAY/BackgoundPicture).
#include "shell/QorMainForm.h"

#include "controls/QorGuard.h"
#include "db/QorDatabase.h"
#include "db/QorDBUtils.h"
#include "platform/ui/ModalRunner.h"
#include "platform/win/NativePath.h"
#include "shell/QorAppIdentity.h"
#include "shell/QorCompanyHeader.h"
#include "shell/QorSessionInfo.h"
#include "shell/QorSysInfo.h"
#include "util/QorFiles.h"
#include "util/QorUtilsPaths.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kDisplay = QStringLiteral("DISPLAY");
// The spelling is part of the stored format: with another one, pictures already chosen would no
// longer be found.
const QString kPictureKey = QStringLiteral("BackgoundPicture");
// The largest the picture shows in the picture panel.
const QSize kPanelPicture(480, 320);

// The settings file can be written only once it has been located.
bool settingsFileKnown()
{
    // While this is false a picture can still be chosen and shown, but it is not kept for the next
    // start.
    return !SessionInfo[SettingsFilePath].toString().isEmpty();
}

} // namespace

// Builds the screen without giving pnScreen a layout: the background and the picture panel
// overlap, and ScreenEvent places both. imgBkg is created before pnPic because later siblings lie
// on top in Qt; the other way round the background would cover the panel.
void TfrmMain::CreateScreen(QWidget *AParent)
{
    pnScreen = new QWidget(AParent);
    pnScreen->setObjectName(QStringLiteral("pnScreen"));
    imgBkg = new QLabel(pnScreen);
    imgBkg->setObjectName(QStringLiteral("imgBkg"));
    imgBkg->setScaledContents(true);

    pnPic = new QWidget(pnScreen);
    pnPic->setObjectName(QStringLiteral("pnPic"));
    auto *picLayout = new QVBoxLayout(pnPic);
    pnCustInfo = new QWidget(pnPic);
    pnCustInfo->setObjectName(QStringLiteral("pnCustInfo"));
    auto *infoLayout = new QVBoxLayout(pnCustInfo);
    QLabel *app = AddHeaderLabel(pnCustInfo, infoLayout, "lblApp", 18, true);
    app->setText(AppIdentity().AppFullName);
    // The object names are the link to the rest of the code: ChangeCompany finds the labels by
    // them, including the lower-case "l" in "lblLienlac2". The labels stay hidden until it has
    // texts for them.
    for (const auto &[name, size, bold] : {std::tuple{"lblCty", 14, true}, std::tuple{"lblDiaChi", 10, false},
                                           std::tuple{"lblLienLac", 10, false}, std::tuple{"lblLienlac2", 10, false}}) {
        QLabel *label = AddHeaderLabel(pnCustInfo, infoLayout, name, size, bold);
        label->setVisible(false);
        // A click on the company's header chooses another company.
        label->setCursor(Qt::PointingHandCursor);
        // A QLabel has no signal for a click, so the release of the mouse is caught by the filter
        // and handled in ScreenEvent.
        label->installEventFilter(this);
    }
    picLayout->addWidget(pnCustInfo);
    imgDHCD = new QLabel(pnPic);
    imgDHCD->setObjectName(QStringLiteral("imgDHCD"));
    imgDHCD->setAlignment(Qt::AlignCenter);
    picLayout->addWidget(imgDHCD);

    auto *choose = new QAction(QStringLiteral("Chọn tệp ảnh làm nền"), pnScreen);
    choose->setObjectName(QStringLiteral("mnChoosePicture"));
    connect(choose, &QAction::triggered, this, &TfrmMain::ChooseBackgroundPicture);
    auto *clear = new QAction(QStringLiteral("Xóa ảnh nền"), pnScreen);
    clear->setObjectName(QStringLiteral("mnClearPicture"));
    connect(clear, &QAction::triggered, this, &TfrmMain::ClearBackgroundPicture);
    pnScreen->addActions({choose, clear});
    // With this policy Qt builds the context menu from the actions added to the widget, so another
    // entry needs only another action.
    pnScreen->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QWidget *w : {static_cast<QWidget *>(pnScreen), static_cast<QWidget *>(imgBkg), pnPic,
                       static_cast<QWidget *>(imgDHCD)})
        w->installEventFilter(this);
}

// True ends the event here; false lets the widget handle it too, which resizing and layout need
// for their own work.
bool TfrmMain::ScreenEvent(QObject *AWatched, QEvent *AEvent)
{
    // Events can arrive before CreateScreen has run.
    if (!pnScreen)
        return false;
    if (AWatched == pnScreen && AEvent->type() == QEvent::Resize) {
        imgBkg->setGeometry(pnScreen->rect());
        CentrePicturePanel();
        return false;
    }
    // Returning true also keeps the double click from passing on to the parents. They are watched
    // as well, so one on imgDHCD could otherwise open the file dialog again for pnPic and
    // pnScreen.
    if (AEvent->type() == QEvent::MouseButtonDblClick
        && (AWatched == pnScreen || AWatched == imgBkg || AWatched == pnPic || AWatched == imgDHCD)) {
        ChooseBackgroundPicture();
        return true;
    }
    // The name and the right are those of the menu item for the company, so both ways in ask for
    // the same permission. The program's own title, "lblApp", is left out.
    if (AEvent->type() == QEvent::MouseButtonRelease && AWatched->parent() == pnCustInfo
        && AWatched->objectName() != QLatin1String("lblApp")) {
        Guarded([this] { RunMenuItem(QStringLiteral("mnCompanyInfo"), 93, false, false); });
        return true;
    }
    // Sent when the contents of the panel change size, for instance when a label is shown or gets
    // a longer text. No layout above the panel would adjust it.
    if (AWatched == pnPic && AEvent->type() == QEvent::LayoutRequest)
        CentrePicturePanel();
    return false;
}

void TfrmMain::CentrePicturePanel()
{
    // Bounding the size first keeps the offsets from going negative. On a screen of 1000 by 700 a
    // hint of 520 by 460 is placed at 240, 120; on one only 400 wide the panel becomes 400 wide
    // and starts at 0.
    const QSize size = pnPic->sizeHint().boundedTo(pnScreen->size());
    pnPic->setGeometry((pnScreen->width() - size.width()) / 2, (pnScreen->height() - size.height()) / 2, size.width(),
                       size.height());
}

// An empty name and a file that cannot be read as a picture end the same way: both labels are
// emptied and the one in the panel is hidden.
void TfrmMain::ShowBackgroundPicture(const QString &AFileName)
{
    const QPixmap picture = AFileName.isEmpty() ? QPixmap() : QPixmap(AFileName);
    imgBkg->setPixmap(picture);
    // The box is never larger than the picture, so small pictures are not enlarged: 1920 by 1080
    // gets a box of 480 by 320 and becomes 480 by 270, while 200 by 100 stays as it is.
    imgDHCD->setPixmap(picture.isNull() ? picture
                                        : picture.scaled(picture.size().boundedTo(kPanelPicture), Qt::KeepAspectRatio,
                                                         Qt::SmoothTransformation));
    imgDHCD->setVisible(!picture.isNull());
    CentrePicturePanel();
}

void TfrmMain::LoadBackgroundPicture()
{
    if (!settingsFileKnown())
        return;
    const QString stored = SysInfoIni().ReadString(kDisplay, kPictureKey, QString());
    if (stored.isEmpty())
        return;
    // A relative path in the settings file counts from the program folder. When the file is
    // missing the setting is left alone, so the picture returns once the file does.
    const QString path = ExpandRelPath(SessionInfo[ProgramFolder].toString(), stored);
    if (FileExists(path))
        ShowBackgroundPicture(win::NativePath(path));
}

// Cancelling leaves both the picture shown and the stored one unchanged.
void TfrmMain::ChooseBackgroundPicture()
{
    QFileDialog chooser(this, QStringLiteral("Chọn tệp ảnh làm nền"));
    chooser.setObjectName(QStringLiteral("dlgPicture"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::ExistingFile);
    chooser.setNameFilters({QStringLiteral("Tệp ảnh (*.jpg *.jpeg *.png *.bmp *.gif)"), QStringLiteral("Mọi tệp (*)")});
    if (ui::runModal(chooser) != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString file = chooser.selectedFiles().constFirst();
    ShowBackgroundPicture(file);
    if (settingsFileKnown())
        SysInfoIni().WriteString(kDisplay, kPictureKey, file);
}

// Stores an empty value rather than removing the key; LoadBackgroundPicture treats the two alike.
void TfrmMain::ClearBackgroundPicture()
{
    ShowBackgroundPicture(QString());
    if (settingsFileKnown())
        SysInfoIni().WriteString(kDisplay, kPictureKey, QString());
}

// Fills the header on the screen and passes the company on to the open forms. The result is true
// whenever the function returns at all.
bool TfrmMain::ChangeCompany(TQorConnection &AConnection, int ACompanyID)
{
    RunBracketed([&] {
        std::unique_ptr<TQorQuery> company =
            ExecuteOrRaise(AConnection, QStringLiteral("SELECT * FROM tblcompany WHERE ID=") + QString::number(ACompanyID));
        // An administrator whose company has no row gets the first row of the whole table instead;
        // for other users the result stays empty.
        if (company->IsEmpty() && UserDetails.IsAdmin)
            company = ExecuteOrRaise(AConnection, QStringLiteral("SELECT * FROM tblcompany"));
        company->First();
        const TQorCompanyHeader header = TQorCompanyHeader::FromRow(*company);
        const std::pair<const char *, QString> texts[] = {{"lblApp", header.App},
                                                          {"lblCty", header.Company},
                                                          {"lblDiaChi", header.Address},
                                                          {"lblLienLac", header.Contact},
                                                          {"lblLienlac2", header.Contact2}};
        for (const auto &[name, text] : texts) {
            // Each name must match a label made in CreateScreen, as the result is used without a
            // test. The text for "lblApp" replaces the program name set there.
            QLabel *label = pnCustInfo->findChild<QLabel *>(QString::fromLatin1(name));
            label->setText(text);
            label->setVisible(true);
        }
        pnCustInfo->setVisible(true);
        // Without a row there is nothing to show in the forms' headers.
        if (!company->IsEmpty())
            SyncCuompanyForms(*company);
    });
    return true;
}

// Passes the company row to each open tab that implements IQorCompanyInfo, skips the others, and
// returns how many were told.
int TfrmMain::SyncCuompanyForms(TQorQuery &AQuery)
{
    int told = 0;
    for (int i = 0; i < TabCount(); ++i) {
        if (auto *form = dynamic_cast<IQorCompanyInfo *>(GetTab(i))) {
            // Puts the query back on its first row for every form, wherever the form before left
            // it.
            AQuery.First();
            form->UpdateInfo(AQuery);
            ++told;
        }
    }
    return told;
}
