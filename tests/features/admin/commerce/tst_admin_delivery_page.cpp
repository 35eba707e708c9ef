// The administrators' rider page with real widgets against the fake server: the first search after another
// tab, the status words and the search body, area parsing, the edit form and its refusals, switching riders on
// and off, revocation, the error view with retry, the client filters and Clear, the route standing alone, and
// renders in both themes and widths.
#include "admin_test_support.h"

#include "features/admin/commerce/delivery_management_page.h"
#include "features/admin/commerce/rider_administration.h"
#include "features/admin/framework/admin_dialogs.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_stat_card.h"

#include "core/ui_kit/app_text_field.h"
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

const QByteArray kAdminDeliveryPageSearchPath = "/admin/delivery/deliveryers/search";

QJsonObject riderJson(qint64 id, const QString &name, bool enabled, const QJsonArray &areas, const QString &updatedAt,
                      bool located = false, const QString &order = QString())
{
    QJsonObject rider{{"userId", id},
                      {"displayName", name},
                      {"enabled", enabled},
                      {"deliveryAreas", areas},
                      {"createdAt", "2025-12-01T08:00:00"},
                      {"updatedAt", updatedAt}};
    if (located) {
        rider.insert("latitude", 25.0339);
        rider.insert("longitude", 121.5645);
    }
    if (!order.isEmpty())
        rider.insert("deliveringOrderId", order);
    return rider;
}

QJsonArray seededRiders()
{
    return {riderJson(7, "Kai <b>", true, {"台北市", "新北市"}, "2026-03-01T09:05:00", true, "SO1"),
            riderJson(8, "Fang", true, {"台中市"}, "2026-02-10T12:00:00"),
            riderJson(9, "Somchai", false, {"高雄市"}, "2026-01-05T07:30:00", true)};
}

QByteArray ridersJson(const QJsonArray &rows, qint64 total)
{
    return QJsonDocument(QJsonObject{{"content", rows}, {"totalElements", total}}).toJson(QJsonDocument::Compact);
}

// The rider record a real server answers a change with.
QByteArray adminDeliveryPageAnswer(qint64 id)
{
    return QJsonDocument(riderJson(id, "Rider", true, {"台北市"}, "2026-03-02T10:00:00"))
        .toJson(QJsonDocument::Compact);
}

bool adminDeliveryPageCarries(const QJsonObject &body, const char *key)
{
    return body.contains(QLatin1String(key)) && !body.value(QLatin1String(key)).isNull();
}

} // namespace

class AdminDeliveryPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;
    std::unique_ptr<DeliveryManagementPage> m_page;

    QList<test::RecordedRequest> requestsTo(const QByteArray &method, const QByteArray &path) const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : m_h.server.requests()) {
            if (request.method == method && request.path == path)
                found.append(request);
        }
        return found;
    }
    int searches() const { return int(requestsTo("POST", kAdminDeliveryPageSearchPath).size()); }
    test::RecordedRequest lastSearch() const { return requestsTo("POST", kAdminDeliveryPageSearchPath).last(); }
    static QJsonObject bodyOf(const test::RecordedRequest &request)
    {
        return QJsonDocument::fromJson(request.body).object();
    }
    static QString queryOf(const test::RecordedRequest &request, const QString &key)
    {
        return QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(key);
    }
    QString toast() const
    {
        core::AppToastWidget *toast = core::AppToast::current(m_page.get());
        return toast ? toast->message() : QString();
    }
    template<class Dialog>
    Dialog *waitForDialog() const
    {
        Dialog *found = nullptr;
        (void)porlu::test::waitFor([&] {
            found = m_page->findChild<Dialog *>();
            return found && found->isVisible();
        });
        return found;
    }
    bool clickTool(const QString &name) const
    {
        QToolButton *button = nullptr;
        if (!porlu::test::waitFor([&] { return (button = m_page->findChild<QToolButton *>(name)) != nullptr; }))
            return false;
        button->click();
        return true;
    }
    bool openPage(int width = 1280, std::shared_ptr<AdminPageState> state = std::make_shared<AdminPageState>(),
                  const QByteArray &reply = ridersJson(seededRiders(), 23))
    {
        m_h.server.onJson("POST", kAdminDeliveryPageSearchPath, reply);
        if (!m_h.start())
            return false;
        m_h.server.clearRequests();
        m_page = std::make_unique<DeliveryManagementPage>(
            AdminDeliveryServices{m_h.locator().get<api::AdminDeliveryApi>()}, nullptr, std::move(state));
        m_page->resize(width, 800);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return false;
        return porlu::test::waitFor([this] { return searches() == 1 && !m_page->isLoading(); });
    }
    void search()
    {
        const int before = searches();
        m_page->findChild<QPushButton *>(u"riderQuerySearch"_qs)->click();
        QTRY_COMPARE(searches(), before + 1);
        QTRY_VERIFY(!m_page->isLoading());
    }
    template<class Field>
    void choose(const QString &name, const QString &text)
    {
        auto *field = m_page->findChild<Field *>(name);
        QVERIFY2(field, qPrintable(name));
        QComboBox *box = field->comboBox();
        const int at = box->findText(text);
        QVERIFY2(at >= 0, qPrintable(text));
        box->setCurrentIndex(at);
        Q_EMIT box->activated(at);
    }
    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (const api::Deliveryer &rider : m_page->dataList())
            ids.append(rider.userId);
        std::sort(ids.begin(), ids.end());
        return ids;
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

    void theFirstSearchFollowsTheResetNotTheTabBefore()
    {
        auto state = std::make_shared<AdminPageState>();
        state->updatePagination(4, 20);
        state->updateSelectedStatus(u"已完成"_qs);
        QVERIFY(openPage(1280, state));
        const test::RecordedRequest first = requestsTo("POST", kAdminDeliveryPageSearchPath).first();
        QCOMPARE(queryOf(first, u"page"_qs), u"1"_qs);
        QCOMPARE(queryOf(first, u"size"_qs), u"20"_qs);
        QVERIFY(!adminDeliveryPageCarries(bodyOf(first), "enabled"));
        QVERIFY(!adminDeliveryPageCarries(bodyOf(first), "isDelivering"));
        QCOMPARE(state->selectedStatus(), u"全部"_qs);
        QCOMPARE(m_page->riders().size(), 3);
    }

    void statusWordsBecomeTheSearchFlags_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QJsonValue>("enabled"); // undefined: not sent
        QTest::addColumn<QJsonValue>("delivering");
        QTest::newRow("all") << u"全部"_qs << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("taking orders") << u"接單中"_qs << QJsonValue(true) << QJsonValue(true);
        QTest::newRow("resting") << u"休息中"_qs << QJsonValue(true) << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("disabled") << u"已停用"_qs << QJsonValue(false) << QJsonValue(QJsonValue::Undefined);
    }
    void statusWordsBecomeTheSearchFlags()
    {
        QFETCH(QString, word);
        QFETCH(QJsonValue, enabled);
        QFETCH(QJsonValue, delivering);
        QVERIFY(openPage());
        choose<StatusDropdownField>(u"riderQueryStatus"_qs, word);
        // Nothing loads before Search.
        QCOMPARE(searches(), 1);
        search();
        const QJsonObject body = bodyOf(lastSearch());
        QCOMPARE(adminDeliveryPageCarries(body, "enabled"), !enabled.isUndefined());
        if (!enabled.isUndefined())
            QCOMPARE(body.value("enabled"), enabled);
        QCOMPARE(adminDeliveryPageCarries(body, "isDelivering"), !delivering.isUndefined());
        if (!delivering.isUndefined())
            QCOMPARE(body.value("isDelivering"), delivering);
        for (const char *key : {"page", "size", "keyword", "startDate", "endDate"})
            QVERIFY2(!adminDeliveryPageCarries(body, key), key);
        QCOMPARE(queryOf(lastSearch(), u"page"_qs), u"1"_qs);
    }

    void pagesAreSentInTheQuery()
    {
        QVERIFY(openPage());
        m_page->onPageChanged(2);
        QTRY_COMPARE(searches(), 2);
        QCOMPARE(queryOf(lastSearch(), u"page"_qs), u"2"_qs);
        QCOMPARE(queryOf(lastSearch(), u"size"_qs), u"10"_qs);
    }

    void areaParsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("areas");
        QTest::newRow("both commas, break, repeat")
            << u"台北市，新北市\n台北市, "_qs << QStringList{u"台北市"_qs, u"新北市"_qs};
        QTest::newRow("blanks trimmed") << u"  桃園市 ,高雄市  "_qs << QStringList{u"桃園市"_qs, u"高雄市"_qs};
        QTest::newRow("only separators") << u" , ，\n ,"_qs << QStringList{};
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("one") << u"台中市"_qs << QStringList{u"台中市"_qs};
    }
    void areaParsing()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, areas);
        QCOMPARE(DeliveryManagementPage::parseDeliveryAreas(text), areas);
    }

    void cellsCardsAndFigures()
    {
        QVERIFY(openPage());
        QCOMPARE(DeliveryManagementPage::formatLocation(m_page->riders().first()), u"25.033900, 121.564500"_qs);
        QCOMPARE(DeliveryManagementPage::formatLocation(m_page->riders().at(1)), u"未提供"_qs);
        QCOMPARE(DeliveryManagementPage::formatRiderDate(m_page->riders().first().updatedAt), u"2026-03-01 09:05"_qs);
        const auto figure = [this](const char *name) {
            auto *card = m_page->findChild<AdminStatCard *>(QLatin1String(name));
            return card ? card->value() : QString();
        };
        QCOMPARE(figure("riderStatTotal"), u"3"_qs);
        QCOMPARE(figure("riderStatActive"), u"2"_qs);
        QCOMPARE(figure("riderStatDelivering"), u"1"_qs);
        QCOMPARE(figure("riderStatOnline"), u"2"_qs);
        QToolButton *toggle = nullptr;
        QTRY_VERIFY((toggle = m_page->findChild<QToolButton *>(u"riderToggle_9"_qs)));
        QCOMPARE(toggle->toolTip(), u"啟用"_qs);
        QCOMPARE(toggle->accessibleName(), u"啟用跑腿 Somchai"_qs);
    }

    void switchingARiderOnAndOff_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("off") << qint64(7) << u"false"_qs << 200 << u"跑腿已停用"_qs;
        QTest::newRow("on") << qint64(9) << u"true"_qs << 200 << u"跑腿已啟用"_qs;
        QTest::newRow("failed") << qint64(7) << u"false"_qs << 500 << u"更新跑腿狀態失敗: "_qs;
    }
    void switchingARiderOnAndOff()
    {
        QFETCH(qint64, id);
        QFETCH(QString, sent);
        QFETCH(int, status);
        QFETCH(QString, message);
        QVERIFY(openPage());
        const QByteArray path = "/admin/delivery/deliveryers/" + QByteArray::number(id) + "/status";
        m_h.server.onJson("POST", path, status == 200 ? adminDeliveryPageAnswer(id) : R"({"message":"boom"})", status);
        QVERIFY(clickTool(u"riderToggle_%1"_qs.arg(id)));
        QTRY_COMPARE(requestsTo("POST", path).size(), 1);
        QCOMPARE(queryOf(requestsTo("POST", path).first(), u"enabled"_qs), sent);
        QTRY_VERIFY(toast().startsWith(message));
        if (status == 200) {
            // A quiet reload: the list stays and no loading shows.
            QTRY_COMPARE(searches(), 2);
            QVERIFY(!m_page->isLoading());
        } else {
            QCOMPARE(m_page->riders().size(), 3);
        }
    }

    void revoke_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void revoke()
    {
        QFETCH(bool, confirm);
        QVERIFY(openPage());
        m_h.server.onJson("DELETE", "/admin/delivery/deliveryers/8", adminDeliveryPageAnswer(8));
        QVERIFY(clickTool(u"riderRevoke_8"_qs));
        auto *dialog = waitForDialog<AdminConfirmDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), u"確認撤銷跑腿身份"_qs);
        QCOMPARE(dialog->messageLabel()->text(), u"確定要撤銷 Fang（ID: 8）的跑腿身份嗎？"_qs);
        QCOMPARE(dialog->confirmButton()->text(), u"確認撤銷"_qs);
        if (!confirm) {
            dialog->cancelButton()->click();
            QTRY_VERIFY(!m_page->findChild<AdminConfirmDialog *>());
            // Any request sent would be recorded before a search that follows it on the same connection.
            search();
            QVERIFY(requestsTo("DELETE", "/admin/delivery/deliveryers/8").isEmpty());
            return;
        }
        dialog->confirm();
        QTRY_COMPARE(requestsTo("DELETE", "/admin/delivery/deliveryers/8").size(), 1);
        QTRY_COMPARE(toast(), u"跑腿身份已撤銷"_qs);
        QTRY_COMPARE(searches(), 2);
    }

    void editFormRefusesAndSends()
    {
        QVERIFY(openPage());
        const QByteArray path = "/admin/delivery/deliveryers/7";
        m_h.server.onJson("PUT", path, adminDeliveryPageAnswer(7));
        QVERIFY(clickTool(u"riderEdit_7"_qs));
        auto *form = waitForDialog<FormDialog>();
        QVERIFY(form);
        QCOMPARE(form->textField(u"displayName"_qs)->text(), u"Kai <b>"_qs);
        QCOMPARE(form->textField(u"deliveryAreas"_qs)->text(), u"台北市, 新北市"_qs);
        form->textField(u"displayName"_qs)->setText(u"   "_qs);
        form->textField(u"deliveryAreas"_qs)->setText(u" ,，, "_qs);
        form->saveButton()->click();
        QTRY_COMPARE(form->textField(u"displayName"_qs)->errorText().value_or(QString()), u"請輸入顯示名稱"_qs);
        QCOMPARE(form->textField(u"deliveryAreas"_qs)->errorText().value_or(QString()), u"請輸入至少一個配送區域"_qs);
        QVERIFY(requestsTo("PUT", path).isEmpty());

        form->textField(u"displayName"_qs)->setText(u"  Kai  "_qs);
        form->textField(u"deliveryAreas"_qs)->setText(u"台北市，新北市\n台北市, "_qs);
        QComboBox *status = form->dropdown(u"enabled"_qs);
        status->setCurrentIndex(1);
        Q_EMIT status->activated(1);
        form->saveButton()->click();
        QTRY_COMPARE(requestsTo("PUT", path).size(), 1);
        const QJsonObject body = bodyOf(requestsTo("PUT", path).first());
        QCOMPARE(body.value("displayName").toString(), u"Kai"_qs);
        QCOMPARE(body.value("deliveryAreas").toArray(), (QJsonArray{"台北市", "新北市"}));
        QCOMPARE(body.value("enabled"), QJsonValue(false));
        QTRY_COMPARE(toast(), u"跑腿已更新"_qs);
        QTRY_COMPARE(searches(), 2);
    }

    void aFailedEditKeepsTheFormOpen()
    {
        QVERIFY(openPage());
        m_h.server.onJson("PUT", "/admin/delivery/deliveryers/8", R"({"message":"boom"})", 500);
        QVERIFY(clickTool(u"riderEdit_8"_qs));
        auto *form = waitForDialog<FormDialog>();
        QVERIFY(form);
        form->saveButton()->click();
        QTRY_COMPARE(requestsTo("PUT", "/admin/delivery/deliveryers/8").size(), 1);
        QTRY_VERIFY(!form->isBusy());
        QVERIFY(form->isVisible());
        QCOMPARE(searches(), 1);
    }

    void errorViewAndRetry()
    {
        QVERIFY(openPage());
        m_h.server.onJson("POST", kAdminDeliveryPageSearchPath, R"({"message":"down"})", 500);
        search();
        QTRY_VERIFY(m_page->errorText().has_value());
        QVERIFY(m_page->errorText()->startsWith(u"獲取數據時發生錯誤: "_qs));
        auto *view = m_page->findChild<QWidget *>(u"riderErrorView"_qs);
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->findChild<QLabel *>(u"riderErrorText"_qs)->text(), *m_page->errorText());
        // The rows stay in the state, not in view.
        QCOMPARE(m_page->riders().size(), 3);
        m_h.server.onJson("POST", kAdminDeliveryPageSearchPath, ridersJson(seededRiders(), 3));
        auto *retry = view->findChild<QPushButton *>(u"riderRetryButton"_qs);
        QCOMPARE(retry->accessibleName(), u"重新載入跑腿資料"_qs);
        retry->click();
        QTRY_COMPARE(searches(), 3);
        QTRY_VERIFY(!m_page->isLoading());
        QVERIFY(!m_page->errorText());
        QVERIFY(!view->isVisible());
    }

    void clientFiltersAndClear()
    {
        QVERIFY(openPage());
        choose<DropdownField>(u"riderQueryArea"_qs, u"台中市"_qs);
        QCOMPARE(shownIds(), (QList<qint64>{8}));
        choose<DropdownField>(u"riderQueryArea"_qs, u"全部"_qs);
        m_page->setUpdateRange(QDateTime(QDate(2026, 2, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(0, 0)));
        QCOMPARE(shownIds(), (QList<qint64>{7, 8}));
        choose<StatusDropdownField>(u"riderQueryStatus"_qs, u"已停用"_qs);
        m_page->findChild<QPushButton *>(u"riderQueryClear"_qs)->click();
        QTRY_COMPARE(searches(), 2);
        QTRY_VERIFY(!m_page->isLoading());
        QCOMPARE(shownIds(), (QList<qint64>{7, 8, 9}));
        QCOMPARE(m_page->pageState().selectedStatus(), u"全部"_qs);
        QVERIFY(!adminDeliveryPageCarries(bodyOf(lastSearch()), "enabled"));
        QVERIFY(!adminDeliveryPageCarries(bodyOf(lastSearch()), "startDate"));
    }

    void theRouteStandsAlone()
    {
        m_h.server.onJson("POST", kAdminDeliveryPageSearchPath, ridersJson(seededRiders(), 3));
        QVERIFY(m_h.start());
        m_h.open(core::DeliveryManagementRoute());
        DeliveryManagementPage *page = nullptr;
        QTRY_VERIFY((page = qobject_cast<DeliveryManagementPage *>(m_h.currentPage())));
        QTRY_COMPARE(page->riders().size(), 3);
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
        const QString name = u"admin_delivery_%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width);
        QVERIFY(AdminHarness::render(m_page.get(), name));
    }
};

QTEST_MAIN(AdminDeliveryPageTest)
#include "tst_admin_delivery_page.moc"
