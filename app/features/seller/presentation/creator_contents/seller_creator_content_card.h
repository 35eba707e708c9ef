#pragma once

#include "porlu/api/model/creator_content_response.h"

#include <QString>
#include <QStringView>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace porlu::features::seller {

// One of the seller's creator contents: its title (or the untitled label) and status, the summary, product
// type and publication time, and the edit, publish and archive buttons. Publish is not offered on a published
// content nor archive on an archived one; the server decides the rest.
class SellerCreatorContentCard : public QWidget
{
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> edit;
        std::function<void()> publish;
        std::function<void()> archive;
    };

    // `productName`: the content's product by name, where the seller's products name it; shown above its id.
    SellerCreatorContentCard(const api::CreatorContentResponse &content, Actions actions,
                             const std::optional<QString> &productName = std::nullopt, QWidget *parent = nullptr);

    // The publication time in local time: the language's date with the abbreviated month, then the 24-hour
    // time; "-" without one. A language without a pattern of its own reads as English.
    static QString publishedAtText(const std::optional<api::WireDateTime> &publishedAt, QStringView localeName);
    static QString publishedAtText(const std::optional<api::WireDateTime> &publishedAt);
    // The status and the type in the language shown ("Published", "Link"); a value this client does not know is
    // shown as it came, none as "-".
    static QString statusText(const std::optional<api::CreatorContentResponseStatusEnum> &status);
    static QString typeText(QStringView wireText);

    QLabel *titleLabel() const { return m_title; }
    QLabel *statusChip() const { return m_status; }
    QLabel *summaryLabel() const { return m_summary; }         // null when the content has no summary
    QLabel *productNameLabel() const { return m_productName; } // null without a known name
    QLabel *productIdLabel() const { return m_productId; }
    QLabel *typeLabel() const { return m_type; }
    QLabel *publishedAtLabel() const { return m_publishedAt; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *publishButton() const { return m_publish; }
    QPushButton *archiveButton() const { return m_archive; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_summary = nullptr;
    QLabel *m_productName = nullptr;
    QLabel *m_productId = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_publishedAt = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_publish = nullptr;
    QPushButton *m_archive = nullptr;
};

} // namespace porlu::features::seller
