#pragma once

#include "features/demand/presentation/buyer_demand_pool_page.h"

#include "porlu/api/model/demand_join_request.h"
#include "porlu/api/model/demand_public_detail_response.h"
#include "porlu/api/model/demand_public_summary_response.h"
#include "porlu/api/model/user_info.h"

#include <QMetaType>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;

Q_DECLARE_METATYPE(porlu::api::DemandJoinRequest)

namespace porlu::features::demand {

enum class PublicViewerMode {
    buyer,
    seller,
    delivery,
    admin,
};

// The mode a "role" word asks for (trimmed, any case), or none for a word outside the table.
std::optional<PublicViewerMode> viewerModeFromRole(const std::optional<QString> &role);
// The mode of the profile's default home page; buyer for anything else or no profile.
PublicViewerMode viewerModeFromProfile(const std::optional<api::UserInfo> &profile);

// Asks how a buyer joins a wish: quantity, an optional budget and note. Nothing is refused: a quantity that
// is no whole number of at least 1 is 1, a budget that is no number is left out.
class JoinDemandSheet : public QWidget
{
    Q_OBJECT

public:
    explicit JoinDemandSheet(QWidget *parent = nullptr);
    api::DemandJoinRequest request() const;
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *budgetField() const { return m_budget; }
    QPlainTextEdit *noteField() const { return m_note; }

Q_SIGNALS:
    void submitted(const porlu::api::DemandJoinRequest &request);

private:
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_budget = nullptr;
    QPlainTextEdit *m_note = nullptr;
};

// The public wish pool: every buyer's open requests, searched and sorted, presented by the viewer's role.
// Buyers join a wish; sellers go on to make an offer.
class PublicDemandPoolPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPageSize = 30;

    PublicDemandPoolPage(DemandPageServices services, std::optional<QString> role, QWidget *parent = nullptr);

    PublicViewerMode viewerMode() const { return m_mode; }
    const QList<api::DemandPublicSummaryResponse> &items() const { return m_items; }
    const core::PageLoad &load() const { return m_load; }
    QString sort() const { return m_sort; }
    std::optional<qint64> joiningId() const { return m_joiningId; }
    core::demand::DemandScaffold *scaffold() const { return m_scaffold; }
    QLineEdit *searchField() const { return m_keyword; }
    JoinDemandSheet *joinSheet() const { return m_joinSheet; }

    void reload();
    void chooseSort(const QString &key);
    void openDetail(const api::DemandPublicSummaryResponse &wish);
    void join(qint64 id);

private:
    void render();
    void renderHeader();
    QWidget *buildCard(const api::DemandPublicSummaryResponse &wish);
    QWidget *buildDetail(const api::DemandPublicDetailResponse &detail, qint64 listId);
    // Before today by the program's clock: the buyer is told so instead of being offered to join.
    static bool isPastDeadline(const std::optional<api::WireDateTime> &expiresAt);
    QWidget *expiredNote(const QString &objectName);
    QCoro::Task<> loadProfile();
    QCoro::Task<> loadWishes();
    QCoro::Task<> showDetail(qint64 id);
    QCoro::Task<> joinWish(qint64 id);
    void goPrivateTracking();
    void goSellerOffer();
    void closeDetail();

    DemandPageServices m_services;
    PublicViewerMode m_mode = PublicViewerMode::buyer;
    std::optional<PublicViewerMode> m_routeMode;
    QList<api::DemandPublicSummaryResponse> m_items;
    QString m_sort = u"HOT"_qs;
    std::optional<qint64> m_joiningId;
    std::optional<QString> m_error;
    core::demand::DemandScaffold *m_scaffold = nullptr;
    QToolButton *m_refresh = nullptr;
    QWidget *m_headerTitle = nullptr;
    QWidget *m_headerDescription = nullptr;
    QLineEdit *m_keyword = nullptr;
    QList<QPushButton *> m_sortChips;
    QVBoxLayout *m_list = nullptr;
    QPointer<QWidget> m_detail;
    QPointer<JoinDemandSheet> m_joinSheet;
    core::PageLoad m_load;
    core::CoroutineScope m_profile;
    core::CoroutineScope m_actions;
};

} // namespace porlu::features::demand
