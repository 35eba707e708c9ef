#pragma once

#include "features/store/presentation/public_store_preview_page.h"

#include <QWidget>

namespace porlu::features::store {

// The page of "/preview/store/:sellerId": the public store preview of that seller.
class PublicStorePreviewRoutePage : public QWidget
{
    Q_OBJECT

public:
    PublicStorePreviewRoutePage(core::AppRouter &router, qint64 sellerId, PublicStorePreviewPageServices services,
                                QWidget *parent = nullptr);

    qint64 sellerId() const { return m_sellerId; }
    PublicStorePreviewPage *page() const { return m_page; }

private:
    qint64 m_sellerId;
    PublicStorePreviewPage *m_page;
};

} // namespace porlu::features::store
