#pragma once

#include "porlu/api/model/creator_content_response.h"
#include "porlu/api/model/creator_content_upsert_request.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace porlu::core {
class AppTextField;
}

namespace porlu::features::seller {

// The fields of one creator content, to add one (`content` none) or edit it. Save closes the dialog with the
// request once the product id reads as a whole number; the product id is fixed when editing. Cancel, Escape
// or closing the window gives no request. The caller sends the request; the dialog deletes itself when
// closed.
class CreatorContentEditorDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxContentWidth = 560;

    CreatorContentEditorDialog(QWidget *context, std::optional<api::CreatorContentResponse> content);

    // The width of the fields in a window of that width: 80 less, between 0 and 560.
    static int contentWidthFor(int windowWidth);
    // The id as typed, blanks around it removed: decimal digits with an optional sign, or hexadecimal digits
    // after "0x", within the signed 64-bit range; none for anything else.
    static std::optional<qint64> parseProductId(const QString &text);
    // The text without the blanks around it, or none when nothing is left.
    static std::optional<QString> optionalText(const QString &text);

    bool isAdding() const { return !m_content.has_value(); }
    // The request the dialog closed with; none until saved.
    const std::optional<api::CreatorContentUpsertRequest> &request() const { return m_request; }
    api::CreatorContentUpsertRequestContentTypeEnum contentType() const { return m_contentType; }

    core::AppTextField *productIdField() const { return m_productIdField; }
    core::AppTextField *titleField() const { return m_titleField; }
    core::AppTextField *summaryField() const { return m_summaryField; }
    QComboBox *typeBox() const { return m_typeBox; }
    core::AppTextField *bodyField() const { return m_bodyField; }
    core::AppTextField *mediaUrlField() const { return m_mediaUrlField; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    // Runs what the save button runs.
    void save();

    // One of the seller's subscription products the editor offers to pick while adding.
    struct ProductChoice {
        qint64 id = 0;
        QString title;
    };
    // Offers these products above the id field (none: nothing to pick); picking one writes its id there.
    void offerProducts(const QList<ProductChoice> &products);
    // Says the products could not be loaded: the id is then typed.
    void productsUnavailable();
    QComboBox *productPicker() const { return m_productPicker; }
    QLabel *productPickerNote() const { return m_productPickerNote; }

private:
    void fitBodyHeight();

    std::optional<api::CreatorContentResponse> m_content;
    api::CreatorContentUpsertRequestContentTypeEnum m_contentType;
    std::optional<api::CreatorContentUpsertRequest> m_request;

    void followTypedProductId();

    QList<ProductChoice> m_productChoices;
    QComboBox *m_productPicker = nullptr;
    QLabel *m_productPickerNote = nullptr;
    core::AppTextField *m_productIdField = nullptr;
    core::AppTextField *m_titleField = nullptr;
    core::AppTextField *m_summaryField = nullptr;
    QComboBox *m_typeBox = nullptr;
    core::AppTextField *m_bodyField = nullptr;
    core::AppTextField *m_mediaUrlField = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace porlu::features::seller
