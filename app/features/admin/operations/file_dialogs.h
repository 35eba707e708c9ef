#pragma once

#include "core/async/completer.h"
#include "core/async/coroutine_scope.h"

#include "porlu/api/model/file_record.h"
#include "porlu/api/model/file_sync_response.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace porlu::features::admin {

// The rows of a dialog of the file pages, label and value, in their order.
using FileDialogRows = QList<std::pair<QString, QString>>;

// What the upload dialog hands the page.
struct FileUploadParams {
    QStringList files; // local paths, in the order picked
    QString businessType;
    std::optional<QString> businessId; // none when the field is empty; texts go as typed
    std::optional<QString> description;
    std::optional<QString> tags;
    bool isPublic = false;
};

// Where the upload dialog's files come from: the platform's chooser in the program, given paths in tests.
class IFileUploadChooser
{
public:
    virtual ~IFileUploadChooser() = default;
    // Local paths of several files of any type; none when the chooser was cancelled.
    virtual QCoro::Task<std::optional<QStringList>> chooseFiles(QWidget *parent) = 0;
};

// Completes the upload's completer when it goes, however the upload ended: true once something was uploaded,
// else false (the dialog then stays open with its files and entries).
class FileUploadFinish
{
public:
    explicit FileUploadFinish(core::Completer<bool> done)
        : m_done(std::move(done))
    {}
    ~FileUploadFinish() { m_done.complete(m_uploaded); }
    void uploaded() { m_uploaded = true; }
    FileUploadFinish(const FileUploadFinish &) = delete;
    FileUploadFinish &operator=(const FileUploadFinish &) = delete;

private:
    core::Completer<bool> m_done;
    bool m_uploaded = false;
};

// Picks local files, a business type and the optional details, and hands them to the page's upload, which it
// waits for before it closes; an upload that sent nothing keeps it open as it was. Its inputs are disabled
// while the upload runs.
class FileUploadDialog : public QDialog
{
    Q_OBJECT

public:
    using UploadAction = std::function<QCoro::Task<bool>(FileUploadParams params)>;
    using MessageAction = std::function<void(const QString &text, bool isError)>;

    FileUploadDialog(QWidget *context, IFileUploadChooser *chooser, UploadAction onUpload, MessageAction onMessage);
    ~FileUploadDialog() override;

    const QStringList &pickedFiles() const { return m_files; }
    bool isUploading() const { return m_uploading; }
    QPushButton *uploadButton() const { return m_upload; }
    QComboBox *businessTypeBox() const { return m_businessType; }
    FileUploadParams params() const;
    void selectFiles();
    // The per-file checks and the selection toast over a choice of paths.
    void addChosenFiles(const QStringList &paths);
    void removeFile(int index);
    void handleUpload();

public Q_SLOTS:
    void reject() override;

private:
    QCoro::Task<> runSelect();
    QCoro::Task<> runUpload();
    void refresh();

    IFileUploadChooser *m_chooser;
    UploadAction m_onUpload;
    MessageAction m_onMessage;
    QStringList m_files;
    bool m_uploading = false;
    QVBoxLayout *m_fileRows;
    QPushButton *m_add;
    QComboBox *m_businessType;
    QLineEdit *m_businessId;
    QPlainTextEdit *m_description;
    QLineEdit *m_tags;
    QCheckBox *m_public;
    QWidget *m_progress;
    QPushButton *m_cancel;
    QPushButton *m_upload;
    core::CoroutineScope m_actions;
};

// The platform's chooser of several files of any type.
class DesktopFileUploadChooser final : public IFileUploadChooser
{
public:
    QCoro::Task<std::optional<QStringList>> chooseFiles(QWidget *parent) override;
};

// The detail rows of a record (17, or up to 20 with description, tags and hash).
FileDialogRows fileDetailRows(const api::FileRecord &record);
// The record's stored fields; its refresh button closes it and then runs `onRefresh`.
QDialog *openFileDetailDialog(QWidget *context, const api::FileRecord &record, std::function<void()> onRefresh);
// The image large, its type and size; its details button closes it and then runs `onDetails`.
QDialog *openFileImagePreviewDialog(QWidget *context, const QString &address, const api::FileRecord &record,
                                    std::function<void()> onDetails);

enum class FileSyncMode {
    none,
    preview,
    execute,
};
// The clean-up's mode choice; none when dismissed.
QCoro::Task<FileSyncMode> showFileSyncModeDialog(QWidget *context);
// True only when the confirm button was pressed.
QCoro::Task<bool> showFileSyncConfirmDialog(QWidget *context);
// The spinner while a real run works; it cannot be dismissed, the caller closes it.
QDialog *showFileSyncProgressDialog(QWidget *context);
FileDialogRows fileSyncResultRows(const api::FileSyncResponse &result, bool dryRun);
// The size of a file of the result list: "N/A" for none.
QString fileSyncSizeText(const std::optional<qint64> &bytes);
QDialog *showFileSyncResultDialog(QWidget *context, const api::FileSyncResponse &result, bool dryRun);

// The side margin a dialog of the file pages keeps to the window: 40 from 650 wide, else 16.
int fileDialogSideMargin(const QWidget *context);

} // namespace porlu::features::admin
