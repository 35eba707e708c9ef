#pragma once

#include "core/ui_kit/frontstage_card.h"
#include "porlu/api/model/notification_response_dto.h"

#include <QWidget>

#include <functional>

class QDialog;

namespace porlu::core {
class IconDisc;
}

namespace porlu::features::seller {

// The rounded square before a notification: its type's icon, in the primary colour while it is unread.
class MessageIcon : public QWidget
{
    Q_OBJECT

public:
    MessageIcon(const api::NotificationResponseDTO &message, QWidget *parent = nullptr);

    // A bell for SYSTEM, a cart for ORDER, a warning sign for DISPUTE, a bubble for any other or none.
    static QString iconFor(const std::optional<api::NotificationResponseDTOTypeEnum> &type);
    core::IconDisc *disc() const { return m_disc; }

private:
    core::IconDisc *m_disc;
};

// One notification of the list: icon, title on one line, content on at most two, the unread dot; a tap
// runs `onTap`. An unread notification (no read flag counts as unread) has a border in the primary colour.
class SellerMessageCard : public core::FrontstageCard
{
    Q_OBJECT

public:
    SellerMessageCard(const api::NotificationResponseDTO &message, std::function<void()> onTap,
                      QWidget *parent = nullptr);

    bool isUnread() const { return m_unread; }

private:
    bool m_unread;
};

// The six placeholder cards shown while the notifications load.
class SellerMessageSkeleton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCards = 6;
    explicit SellerMessageSkeleton(QWidget *parent = nullptr);
};

// The detail dialog of one notification: title, content and its creation time (the current time when it has
// none) in local time as "yyyy-MM-dd HH:mm", with a Close button. Deletes itself when closed.
QDialog *showSellerMessageDetail(const api::NotificationResponseDTO &message, QWidget *parent);

} // namespace porlu::features::seller
