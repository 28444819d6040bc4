#include "platform/win/FolderPicker.h"

#include "platform/ui/ModalRunner.h"

#include <QApplication>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPointer>

namespace win {
namespace {

// The folder dialog with a check on the folder: OK is enabled only for a folder the check
// accepts, and a folder typed or chosen otherwise is held to the same check when OK is pressed.
class FolderDialog : public QFileDialog
{
public:
    FolderDialog(QWidget *owner, std::function<bool(const QString &)> check)
        : QFileDialog(owner)
        , m_check(std::move(check))
    {
        if (!m_check)
            return;
        // After the dialog's own update of the OK button, which runs on the same signals.
        auto follow = [this] { QMetaObject::invokeMethod(this, [this] { followSelection(); }, Qt::QueuedConnection); };
        connect(this, &QFileDialog::currentChanged, this, follow);
        connect(this, &QFileDialog::directoryEntered, this, follow);
        follow();
    }

    QString chosenFolder() const
    {
        const QStringList selected = selectedFiles();
        return selected.isEmpty() ? directory().absolutePath() : selected.constFirst();
    }

    void accept() override
    {
        if (m_check && !m_check(chosenFolder()))
            return;
        QFileDialog::accept();
    }

private:
    void followSelection()
    {
        if (auto *box = findChild<QDialogButtonBox *>()) {
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    button->setEnabled(m_check(chosenFolder()));
            }
        }
    }

    std::function<bool(const QString &)> m_check;
};

std::optional<QString> showFolderDialog(const FolderPickerRequest &request)
{
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    QWidget *owner = request.owner ? request.owner : previouslyActive.data();

    FolderDialog dialog(owner, request.acceptSelection);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (!request.newFolderButton)
        dialog.setOption(QFileDialog::ReadOnly);   // also removes the new-folder button
    const QString caption = request.caption.isEmpty() ? request.title : request.caption;
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (!request.okCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.okCaption);
    if (!request.cancelCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Reject, request.cancelCaption);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);

    const bool chosen = ui::runModal(dialog) == QDialog::Accepted;
    if (previouslyActive)
        previouslyActive->activateWindow();
    if (!chosen)
        return std::nullopt;
    return dialog.chosenFolder();
}

FolderPickerFunction &installedPicker()
{
    static FolderPickerFunction picker;
    return picker;
}

} // namespace

std::optional<QString> PickFolder(const FolderPickerRequest &request)
{
    const FolderPickerFunction &picker = installedPicker();
    return picker ? picker(request) : showFolderDialog(request);
}

void SetFolderPicker(FolderPickerFunction picker)
{
    installedPicker() = std::move(picker);
}

} // namespace win
