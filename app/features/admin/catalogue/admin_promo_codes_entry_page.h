#pragma once

#include <QPointer>
#include <QWidget>

namespace porlu::core {
class AdminPromoCodeRepository;
}

namespace porlu::features::admin {

class AdminPromoCodesPage;

// The page of "/admin/promo-codes": a titled scaffold with a spinner for its first frame, then the promo-code
// review in its place.
class AdminPromoCodesEntryPage : public QWidget
{
    Q_OBJECT

public:
    explicit AdminPromoCodesEntryPage(core::AdminPromoCodeRepository &repository, QWidget *parent = nullptr);

    bool isReady() const { return m_ready; }
    AdminPromoCodesPage *reviewPage() const { return m_review; }

private:
    void becomeReady();

    core::AdminPromoCodeRepository &m_repository;
    bool m_ready = false;
    QWidget *m_loading = nullptr;
    QPointer<AdminPromoCodesPage> m_review;
};

} // namespace porlu::features::admin
