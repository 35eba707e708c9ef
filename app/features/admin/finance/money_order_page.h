#pragma once

#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_state.h"
#include "features/admin/framework/admin_query_fields.h"
#include "features/admin/framework/admin_query_form_bar.h"
#include "features/admin/framework/admin_stat_card.h"
#include "features/admin/framework/base_management_page.h"
#include "features/admin/framework/timed_stat_cache.h"

#include "core/async/coroutine_scope.h"
#include "core/ui_kit/kit_theme.h"
#include "core/utils/error_display_helper.h"

#include "porlu/api/wire_values.h"

#include <QColor>
#include <QDateTime>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>

namespace porlu::api {
class DefaultApi;
}

namespace porlu::features::admin {

// The query form's values as typed: absent until a field is touched and after Clear.
template<class Status>
struct MoneyOrderQueryForm {
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    std::optional<Status> status;
    std::optional<QString> orderId;
    std::optional<QString> userId;
    std::optional<QString> toAddress;
    std::optional<QString> txHash;
};

// A statistic card: its icon, title, the key of its value and its colour.
struct MoneyOrderStat {
    QString icon;
    QString title;
    QString key;
    QColor color;
};

// The query form's labels and hints, the status filter's entries (wire text, name) and the prefix of the
// widgets' names ("<prefix>QueryId", "<prefix>Stat_<key>").
struct MoneyOrderQueryTexts {
    QString prefix;
    QString idLabel;
    QString idHint;
    QString userLabel;
    QString userHint;
    QString rangeLabel;
    QString rangeHint;
    QString statusLabel;
    QString statusHint;
    QList<std::pair<QString, QString>> statuses;
    QString addressLabel;
    QString addressHint;
    QString hashLabel;
    QString hashHint;
};

// What the deposit and the withdrawal pages share: one server page of orders at a time, statistics over the
// page kept 60 seconds, and the query form (order id, user, time range, status, address, hash) applied only by
// Search. A page names its texts and statistics and loads its own orders.
template<class Row, class Status>
class MoneyOrderPage : public BaseManagementPage<Row>
{
public:
    static constexpr QStringView kDateFormat = u"yyyy-MM-dd HH:mm:ss";
    using QueryForm = MoneyOrderQueryForm<Status>;

    QList<QWidget *> statisticsCards(QWidget *parent) override
    {
        const bool dark = core::kitIsDark(parent);
        const QString prefix = queryTexts().prefix;
        m_cards.clear();
        QList<QWidget *> cards;
        for (const MoneyOrderStat &spec : statistics()) {
            auto *card = new AdminStatCard(AdminStatCard::Style::compact, spec.icon, spec.title,
                                           QString::number(statValue(spec.key)), spec.color, dark, parent);
            card->setObjectName(prefix + u"Stat_"_qs + spec.key);
            m_cards.append(card);
            cards.append(card);
        }
        return cards;
    }

    QList<QWidget *> queryFormBar(QWidget *parent) override
    {
        const MoneyOrderQueryTexts texts = queryTexts();
        const auto textField = [this, parent](const QString &label, const QString &hint,
                                              std::optional<QString> QueryForm::*value) {
            return QueryFieldBuilder::buildTextField(
                {.label = label,
                 .value = m_form.*value,
                 .onChanged = [this, value](const QString &text) { m_form.*value = text; },
                 .hint = hint},
                parent);
        };
        m_idField = textField(texts.idLabel, texts.idHint, &QueryForm::orderId);
        m_idField->setObjectName(texts.prefix + u"QueryId"_qs);
        m_userField = textField(texts.userLabel, texts.userHint, &QueryForm::userId);
        m_userField->setObjectName(texts.prefix + u"QueryUserId"_qs);
        m_rangeField = QueryFieldBuilder::buildDateRangeField(rangeSettings(), parent);
        m_rangeField->setObjectName(texts.prefix + u"QueryRange"_qs);
        std::optional<QString> chosen;
        if (m_form.status)
            chosen = m_form.status->wireText();
        m_statusField = QueryFieldBuilder::buildStatusField<QString>(
            {.label = texts.statusLabel,
             .value = chosen,
             .options = texts.statuses,
             .onChanged = [this](const QString &wire) { m_form.status = Status::fromWireText(wire); },
             .hint = texts.statusHint},
            parent);
        m_statusField->setObjectName(texts.prefix + u"QueryStatus"_qs);
        m_addressField = textField(texts.addressLabel, texts.addressHint, &QueryForm::toAddress);
        m_addressField->setObjectName(texts.prefix + u"QueryAddress"_qs);
        m_hashField = textField(texts.hashLabel, texts.hashHint, &QueryForm::txHash);
        m_hashField->setObjectName(texts.prefix + u"QueryHash"_qs);
        auto *bar = new QueryFormBar(
            {m_idField, m_userField, m_rangeField, m_statusField, m_addressField, m_hashField}, [this] { onSearch(); },
            [this] { onClear(); }, {}, false, parent);
        bar->setObjectName(texts.prefix + u"QueryBar"_qs);
        return {bar};
    }

    QCoro::Task<> onRefresh() override { return load(false); }

    void onSearch()
    {
        this->pageState().updatePagination(AdminPageState::kFirstPage);
        m_load.launch(load(true), m_taskName + u".search"_qs);
    }

    void onClear()
    {
        m_form = QueryForm();
        for (TextInputField *field :
             {m_idField.data(), m_userField.data(), m_addressField.data(), m_hashField.data()}) {
            if (field)
                field->lineEdit()->clear();
        }
        if (m_statusField)
            m_statusField->setValue(QVariant());
        if (m_rangeField)
            m_rangeField->rebuild(rangeSettings());
        this->pageState().updatePagination(AdminPageState::kFirstPage);
        m_load.launch(load(false), m_taskName + u".clear"_qs);
    }

    const QueryForm &queryForm() const { return m_form; }
    const QList<Row> &rows() const { return m_rows; }
    // The statistic values as the cards show them, by key.
    virtual qint64 statValue(const QString &key) = 0;
    int statComputations() const { return m_statComputations; }
    // Recomputes the cards' values if their 60 seconds are over (what a rebuild does).
    void refreshStatistics()
    {
        const QList<MoneyOrderStat> specs = statistics();
        for (int at = 0; at < m_cards.size() && at < specs.size(); ++at) {
            if (m_cards[at])
                m_cards[at]->setValue(QString::number(statValue(specs[at].key)));
        }
    }
    // The clock of the statistics' 60 seconds (tests move it).
    void setStatClock(std::function<QDateTime()> clock) { m_statClock = std::move(clock); }

protected:
    // `taskName` names the page's loads in the logs.
    MoneyOrderPage(const api::DefaultApi &api, QWidget *parent, std::shared_ptr<AdminPageState> state, QString taskName)
        : BaseManagementPage<Row>(parent, std::move(state))
        , m_api(api)
        , m_load(this, this->sharedPageState(), QString())
        , m_stats([this] { return m_statClock ? m_statClock() : QDateTime::currentDateTimeUtc(); })
        , m_taskName(std::move(taskName))
    {}

    // The cards in their order; their values come from statValue.
    virtual QList<MoneyOrderStat> statistics() const = 0;
    virtual MoneyOrderQueryTexts queryTexts() const = 0;
    virtual QCoro::Task<> load(bool withFilters) = 0;

    // The search of the current page with the form's filters, or with none; `orderId` and `toAddress` are the
    // parameter's fields for the form's order id and address.
    template<class Param>
    Param orderSearchParam(bool withFilters, std::optional<QString> Param::*orderId,
                           std::optional<QString> Param::*toAddress) const
    {
        Param param;
        param.page = this->pageState().currentPage();
        param.size = this->pageState().pageSize();
        if (!withFilters)
            return param;
        if (m_form.startDate)
            param.startDate = api::WireDateTime::fromQDateTime(*m_form.startDate).toUtc();
        if (m_form.endDate)
            param.endDate = api::WireDateTime::fromQDateTime(*m_form.endDate).toUtc();
        if (m_form.status)
            param.status = decltype(param.status)::value_type::fromWireText(m_form.status->wireText());
        param.*orderId = m_form.orderId;
        if (m_form.userId)
            param.userId = readAdminInteger(*m_form.userId);
        param.*toAddress = m_form.toAddress;
        param.txHash = m_form.txHash;
        return param;
    }

    // Loads the current server page through `search`, which sends the page's search once the load has begun; a
    // failure is shown with `failureText` and keeps the rows.
    template<class Search>
    QCoro::Task<> loadOrders(Search search, QString failureText)
    {
        const AdminListLoad::Ticket ticket = m_load.begin();
        auto reply = co_await m_load.awaitQuietly(search());
        if (!reply) {
            core::ErrorDisplayHelper::showError(this, reply.failure(), failureText);
            co_return;
        }
        // No body is an empty page.
        m_rows = *reply ? (*reply)->content : QList<Row>();
        const qint64 total = *reply ? (*reply)->totalElements.value_or(0) : 0;
        m_stats.clear();
        this->pageState().updatePagination(std::nullopt, std::nullopt, int(std::clamp<qint64>(total, 0, INT_MAX)));
        this->refreshView();
        refreshStatistics();
    }

    // Counted once a minute at most: `count` is run on the rows when the kept counts are stale.
    qint64 keptStat(const QString &key, const std::function<QHash<QString, qint64>()> &count)
    {
        if (!m_stats.isFresh()) {
            ++m_statComputations;
            m_stats.store(count());
        }
        return m_stats.count(key).value_or(0);
    }

    const api::DefaultApi &m_api;
    AdminListLoad m_load;
    core::CoroutineScope m_actions;
    QList<Row> m_rows;
    QueryForm m_form;
    TimedStatCache m_stats;

private:
    QueryDateRangeSettings rangeSettings()
    {
        const MoneyOrderQueryTexts texts = queryTexts();
        return QueryDateRangeSettings{
            .label = texts.rangeLabel,
            .startDate = m_form.startDate,
            .endDate = m_form.endDate,
            .onChanged = [this](const QDateTime &start, const QDateTime &end) { rangeChosen(start, end); },
            .hintText = texts.rangeHint,
            .dateFormat = kDateFormat.toString(),
        };
    }

    void rangeChosen(const QDateTime &start, const QDateTime &end)
    {
        m_form.startDate = start;
        m_form.endDate = end;
        // Not from inside the field's own callback, which the new settings replace.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_rangeField)
                    m_rangeField->rebuild(rangeSettings());
            },
            Qt::QueuedConnection);
    }

    std::function<QDateTime()> m_statClock;
    int m_statComputations = 0;
    QString m_taskName;
    QList<QPointer<AdminStatCard>> m_cards;
    QPointer<TextInputField> m_idField;
    QPointer<TextInputField> m_userField;
    QPointer<DateRangePickerField> m_rangeField;
    QPointer<StatusDropdownField> m_statusField;
    QPointer<TextInputField> m_addressField;
    QPointer<TextInputField> m_hashField;
};

} // namespace porlu::features::admin
