#pragma once

#include "porlu/api/model/store_response_dto.h"

#include <QWidget>

class QLabel;

namespace porlu::core {
class CachedNetworkImage;
class IconLabel;
} // namespace porlu::core

namespace porlu::features::store {

// The store page's header: the cover image under a dark gradient when there is one, and centred the logo
// in a circle, the store's name and whether it is open.
class StoreFlexibleSpace : public QWidget
{
    Q_OBJECT

public:
    explicit StoreFlexibleSpace(api::StoreResponseDTO store, QWidget *parent = nullptr);

    bool hasCover() const;
    core::CachedNetworkImage *cover() const { return m_cover; }
    core::CachedNetworkImage *logo() const { return m_logo; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *statusLabel() const { return m_status; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildAvatar();

    api::StoreResponseDTO m_store;
    core::CachedNetworkImage *m_cover = nullptr;
    QWidget *m_gradient = nullptr;
    core::CachedNetworkImage *m_logo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace porlu::features::store
