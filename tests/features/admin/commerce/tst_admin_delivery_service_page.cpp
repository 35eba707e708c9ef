// The errand-service view of the riders with real widgets against the fake server: its status words and the
// search they send, the cells with their "Unknown" fallbacks, the cards without figures, switching and
// revoking riders with plain messages, and renders in both themes and widths.
#include "admin_test_support.h"

#include "features/admin/commerce/delivery_service_management_page.h"
#include "features/admin/commerce/rider_administration.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_toast.h"

#include "porlu/api/api/admin_delivery_api.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrlQuery>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

const QByteArray kAdminDeliveryServicePageSearchPath = "/admin/delivery/deliveryers/search";

QJsonObject errandRider(qint64 id, bool enabled, const QJsonValue &order, bool located, const QJsonArray &areas)
{
    QJsonObject rider{
        {"userId", id},           {"displayName", u"Rider %1"_qs.arg(id)}, {"enabled", enabled},
        {"deliveryAreas", areas}, {"createdAt", "2026-01-02T03:04:00Z"},   {"updatedAt", "2026-01-02T03:04:00Z"}};
    if (!order.isUndefined())
        rider.insert("deliveringOrderId", order);
    if (located) {
        rider.insert("latitude", 22.5);
        rider.insert("longitude", 120.25);
    }
    return rider;
}

QByteArray errandRiders()
{
    const QJsonArray rows{errandRider(1, false, "SO9", true, {"台北市"}), errandRider(2, true, "", false, {}),
                          errandRider(3, true, "SO7", true, {"高雄市", "台南市"})};
    return QJsonDocument(QJsonObject{{"content", rows}, {"totalElements", 3}}).toJson(QJsonDocument::Compact);
}

bool adminDeliveryServicePageCarries(const QJsonObject &body, const char *key)
{
    return body.contains(QLatin1String(key)) && !body.value(QLatin1String(key)).isNull();
}

} // namespace

class AdminDeliveryServicePageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<DeliveryServiceManagementPage> m_page;

    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo("POST", kAdminDeliveryServicePageSearchPath).size()); }
    QString toast() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }
    bool openPage(int width = 1280, std::shared_ptr<AdminPageState> state = std::make_shared<AdminPageState>())
    {
        m_h.server.onJson("POST", kAdminDeliveryServicePageSearchPath, errandRiders());
        if (!m_h.start())
            return false;
        m_h.server.clearRequests();
        m_page = std::make_unique<DeliveryServiceManagementPage>(
            AdminDeliveryServices{m_h.locator().get<api::AdminDeliveryApi>()}, nullptr, std::move(state));
        m_page->resize(width, 800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        return porlu::test::waitFor([this] { return searches() >= 1 && !m_page->isLoading(); });
    }
    QToolButton *tool(const QString &name) const
    {
        QToolButton *button = nullptr;
        (void)porlu::test::waitFor([&] { return (button = m_page->findChild<QToolButton *>(name)) != nullptr; });
        return button;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_h.initialise());
        l10n::LocalizationsScope::instance().setLocale(u"zh_TW"_qs);
    }
    void cleanup()
    {
        m_page.reset();
        m_h.stop();
        AdminHarness::useTheme(false);
    }

    void theFirstSearchFollowsTheReset()
    {
        auto state = std::make_shared<AdminPageState>();
        state->updatePagination(3);
        state->updateSelectedStatus(u"已完成"_qs);
        QVERIFY(openPage(1280, state));
        const test::RecordedRequest first = requestsTo("POST", kAdminDeliveryServicePageSearchPath).first();
        QCOMPARE(QUrlQuery(QString::fromUtf8(first.query)).queryItemValue(u"page"_qs), u"1"_qs);
        QVERIFY(!adminDeliveryServicePageCarries(QJsonDocument::fromJson(first.body).object(), "enabled"));
    }

    void statusWordsBecomeTheSearchFlags_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QJsonValue>("enabled");
        QTest::addColumn<QJsonValue>("delivering");
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("all") << u"全部"_qs << none << none;
        QTest::newRow("standby") << u"待命"_qs << QJsonValue(true) << QJsonValue(false);
        QTest::newRow("delivering") << u"配送中"_qs << QJsonValue(true) << QJsonValue(true);
        QTest::newRow("resting") << u"休息中"_qs << QJsonValue(true) << QJsonValue(false);
        QTest::newRow("disabled") << u"已停用"_qs << QJsonValue(false) << none;
    }
    void statusWordsBecomeTheSearchFlags()
    {
        QFETCH(QString, word);
        QFETCH(QJsonValue, enabled);
        QFETCH(QJsonValue, delivering);
        QVERIFY(openPage());
        auto *field = m_page->findChild<StatusDropdownField *>(u"errandQueryStatus"_qs);
        QVERIFY(field);
        const int at = field->comboBox()->findText(word);
        QVERIFY(at >= 0);
        field->comboBox()->setCurrentIndex(at);
        Q_EMIT field->comboBox()->activated(at);
        const int before = searches();
        m_page->findChild<QPushButton *>(u"errandQuerySearch"_qs)->click();
        QTRY_COMPARE(searches(), before + 1);
        const QJsonObject body =
            QJsonDocument::fromJson(requestsTo("POST", kAdminDeliveryServicePageSearchPath).last().body).object();
        QCOMPARE(adminDeliveryServicePageCarries(body, "enabled"), !enabled.isUndefined());
        if (!enabled.isUndefined())
            QCOMPARE(body.value("enabled"), enabled);
        QCOMPARE(adminDeliveryServicePageCarries(body, "isDelivering"), !delivering.isUndefined());
        if (!delivering.isUndefined())
            QCOMPARE(body.value("isDelivering"), delivering);
    }

    void statusesCellsAndCards()
    {
        QVERIFY(openPage());
        QCOMPARE(m_page->riders().size(), 3);
        const QList<api::Deliveryer> &riders = m_page->riders();
        // Disabled wins over an order; an empty order text is no order.
        QCOMPARE(DeliveryServiceManagementPage::riderStatus(riders[0]), u"已停用"_qs);
        QCOMPARE(DeliveryServiceManagementPage::riderStatus(riders[1]), u"待命"_qs);
        QCOMPARE(DeliveryServiceManagementPage::riderStatus(riders[2]), u"配送中"_qs);
        QCOMPARE(DeliveryServiceManagementPage::locationText(riders[1]), u"Unknown"_qs);
        QCOMPARE(DeliveryServiceManagementPage::areasText(riders[1]), u"Unknown"_qs);
        QCOMPARE(DeliveryServiceManagementPage::locationText(riders[2]), u"22.500000, 120.250000"_qs);
        QCOMPARE(DeliveryServiceManagementPage::areasText(riders[2]), u"高雄市, 台南市"_qs);
        const QList<AdminCell> cells = m_page->buildDataRowCells(riders[1]);
        QCOMPARE(cells.size(), 11);
        QCOMPARE(m_page->columns().size(), 11);
        for (int at = 3; at <= 8; ++at)
            QCOMPARE(cells[at].text, u"Unknown"_qs);
        for (const char *name : {"errandStatActive", "errandStatPending", "errandStatRating"}) {
            auto *card = m_page->findChild<AdminStatCard *>(QLatin1String(name));
            QVERIFY2(card, name);
            QCOMPARE(card->value(), u"-"_qs);
        }
    }

    void switchingAndRevokingShowPlainMessages()
    {
        QVERIFY(openPage());
        const QByteArray answer =
            QJsonDocument(errandRider(2, false, QJsonValue::Undefined, false, {})).toJson(QJsonDocument::Compact);
        m_h.server.onJson("POST", "/admin/delivery/deliveryers/2/status", answer);
        QToolButton *toggle = tool(u"errandToggle_2"_qs);
        QVERIFY(toggle);
        QCOMPARE(toggle->toolTip(), u"停用"_qs);
        toggle->click();
        QTRY_COMPARE(toast(), u"配送員已停用"_qs);
        QTRY_COMPARE(searches(), 2);

        m_h.server.onJson("DELETE", "/admin/delivery/deliveryers/3", R"({"message":"gone"})", 500);
        QToolButton *revoke = tool(u"errandRevoke_3"_qs);
        QVERIFY(revoke);
        revoke->click();
        AdminConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_page->findChild<AdminConfirmDialog *>()) && dialog->isVisible());
        QCOMPARE(dialog->messageLabel()->text(), u"確定要撤銷 Rider 3（ID: 3）的配送員身份嗎？"_qs);
        dialog->confirm();
        QTRY_VERIFY(toast().startsWith(u"撤銷配送員身份失敗: "_qs));
        QCOMPARE(searches(), 2);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        for (bool dark : {false, true}) {
            for (int width : {1280, 560})
                QTest::addRow("%s_%d", dark ? "dark" : "light", width) << dark << width;
        }
    }
    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        AdminHarness::useTheme(dark);
        QVERIFY(openPage(width));
        const QString name = u"admin_delivery_service_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width);
        QVERIFY(AdminHarness::render(m_page.get(), name));
    }
};

QTEST_MAIN(AdminDeliveryServicePageTest)
#include "tst_admin_delivery_service_page.moc"
