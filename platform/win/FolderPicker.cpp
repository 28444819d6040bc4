#include "platform/win/FolderPicker.h"

#include "platform/ui/ModalRunner.h"
#include "platform/win/FolderNames.h"
#include "platform/win/WinHandles.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace win {
namespace {

// Gives a folder a new name (the new-folder button's "New Folder" first of all) only when the
// name is one the folder can take inside its own folder; any other name is refused with the box.
class FolderNameDelegate : public QStyledItemDelegate
{
public:
    FolderNameDelegate(QWidget *dialog, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_dialog(dialog)
    {
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *edit = qobject_cast<const QLineEdit *>(editor);
        if (!edit || edit->text() == index.data().toString())
            return;
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (!IsNewFolderName(QFileInfo(path).path(), edit->text())) {
            ShowFolderNameError(m_dialog, edit->text());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QWidget *m_dialog;
};

// Moves every item of the grid down by rows, so that rows can be put above them.
void shiftGridDown(QGridLayout &grid, int rows)
{
    struct Placed { QLayoutItem *item; int row, column, rowSpan, columnSpan; };
    QList<Placed> placed;
    while (grid.count() > 0) {
        Placed p{};
        grid.getItemPosition(0, &p.row, &p.column, &p.rowSpan, &p.columnSpan);
        p.item = grid.takeAt(0);
        placed.append(p);
    }
    for (const Placed &p : placed)
        grid.addItem(p.item, p.row + rows, p.column, p.rowSpan, p.columnSpan);
}

// The folder dialog with a check on the folder: OK and the new-folder button are enabled only
// for a folder the check accepts, and a folder typed or chosen otherwise is held to the same
// check when OK is pressed. Above the folders: the instruction text (control 14146) and, when
// asked for, the status line (control 14147).
class FolderDialog : public QFileDialog
{
public:
    FolderDialog(QWidget *owner, const FolderPickerRequest &request)
        : QFileDialog(owner)
        , m_check(request.acceptSelection)
        , m_showSelectedPath(request.showSelectedPath)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::ShowDirsOnly);
        setFileMode(QFileDialog::Directory);
        addTexts(request);
        // Only the views of folders: the side bar and the completer keep their own delegates.
        for (auto *view : findChildren<QAbstractItemView *>()) {
            if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView"))
                view->setItemDelegate(new FolderNameDelegate(this, view));
        }
        if (!m_check && !m_showSelectedPath)
            return;
        // After the dialog's own update of its buttons, which runs on the same signals.
        auto follow = [this] { QMetaObject::invokeMethod(this, [this] { followSelection(); }, Qt::QueuedConnection); };
        connect(this, &QFileDialog::currentChanged, this, follow);
        connect(this, &QFileDialog::directoryEntered, this, follow);
        // Also when the folder shown changes without the user entering it (setDirectory).
        if (auto *folders = findChild<QFileSystemModel *>())
            connect(folders, &QFileSystemModel::rootPathChanged, this, follow);
        follow();
        // A folder typed into the name box is the one OK would choose.
        if (m_check) {
            if (auto *typed = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) {
                connect(typed, &QLineEdit::textChanged, this, [this] {
                    QMetaObject::invokeMethod(this, [this] { followTypedName(); }, Qt::QueuedConnection);
                });
            }
        }
    }

    QString chosenFolder() const
    {
        const QStringList selected = selectedFiles();
        return selected.isEmpty() ? directory().absolutePath() : selected.constFirst();
    }

    void accept() override
    {
        // A name typed into the edit box must name a folder that exists.
        const auto *typed = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (typed && !typed->text().isEmpty() && typed->text() != QLatin1String("..")
            && !QFileInfo(chosenFolder()).isDir()) {
            ShowFolderNameError(this, typed->text());
            return;
        }
        if (m_check && !m_check(chosenFolder()))
            return;
        QFileDialog::accept();
    }

private:
    QAbstractButton *okButton() const
    {
        if (auto *box = findChild<QDialogButtonBox *>()) {
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    return button;
            }
        }
        return nullptr;
    }

    QToolButton *newFolderButton() const { return findChild<QToolButton *>(QStringLiteral("newFolderButton")); }

    // OK: the check's verdict on the folder; the new-folder button: that verdict, and a new folder
    // goes into the folder shown, which must be writable as well.
    bool mayEnable(const QAbstractButton *button) const
    {
        const bool verdict = m_check(chosenFolder());
        if (button == newFolderButton())
            return verdict && QFileInfo(directory().absolutePath()).isWritable();
        return verdict;
    }

    void addTexts(const FolderPickerRequest &request)
    {
        auto *grid = qobject_cast<QGridLayout *>(layout());
        m_instruction = new QLabel(request.title, this);
        m_instruction->setWordWrap(true);
        SetDlgCtrlID(m_instruction, FolderPickerInstructionId);
        if (grid) {
            shiftGridDown(*grid, 2);
            grid->addWidget(m_instruction, 0, 0, 1, grid->columnCount());
        }
        if (request.statusText) {
            auto *status = new QLabel(*request.statusText, this);
            status->setWordWrap(true);
            SetDlgCtrlID(status, FolderPickerStatusId);
            if (grid)
                grid->addWidget(status, 1, 0, 1, grid->columnCount());
        }
        if (QToolButton *newFolder = newFolderButton()) {
            SetDlgCtrlID(newFolder, FolderPickerNewFolderId);
            if (!request.newFolderCaption.isEmpty()) {
                newFolder->setText(request.newFolderCaption);
                newFolder->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
                newFolder->setMaximumWidth(QWIDGETSIZE_MAX);   // the dialog sizes it for its icon alone
            }
        }
    }

    void followSelection()
    {
        const QString folder = chosenFolder();
        if (m_showSelectedPath && !folder.isEmpty())
            m_instruction->setText(QDir::toNativeSeparators(folder));
        if (!m_check)
            return;
        if (QAbstractButton *ok = okButton())
            ok->setEnabled(mayEnable(ok));
        if (QToolButton *newFolder = newFolderButton())
            newFolder->setEnabled(mayEnable(newFolder));
    }

    void followTypedName()
    {
        if (QAbstractButton *ok = okButton())
            ok->setEnabled(mayEnable(ok));
    }

    std::function<bool(const QString &)> m_check;
    bool m_showSelectedPath;
    QLabel *m_instruction = nullptr;
};

std::optional<QString> showFolderDialog(const FolderPickerRequest &request)
{
    QPointer<QWidget> previouslyActive = QApplication::activeWindow();
    QWidget *owner = request.owner ? request.owner : previouslyActive.data();

    FolderDialog dialog(owner, request);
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
