/*
 * Builds the admin page for Telegram group partners: summary cards, then invitations,
 * applications, group evaluations and the partner list. load() fetches the four lists together and
 * render() rebuilds the whole scroll content from the member fields, so a change of state shows
 * once render() has run again. Actions come in steps: a click handler checks its preconditions and
 * launches a run… coroutine, which either sends the request itself or opens a form whose submit
 * calls the matching send… method. Each sending step sets m_saving or a marker holding the id in
 * work, renders, awaits the API, reloads through loadSettled() and then clears that state. Failed
 * form submissions are thrown back to the dialog as FormRefusal, other failures appear as toasts.
 */
#include "features/admin/community/community_partner_management_page.h"

#include "features/admin/community/partner_form_dialog.h"
#include "features/admin/framework/admin_list_load.h"
#include "features/admin/framework/admin_number_text.h"
#include "features/admin/framework/admin_page_layout.h"

#include "core/async/attempt.h"
#include "core/community_partner/domain/community_partner_names.h"
#include "core/error/unified_403_handler.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/flow_layout.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"
#include "core/utils/parse_string_or_null.h"
#include "core/widgets/community_partner_views.h"

#include "app_localizations.h"
#include "localizations_scope.h"
#include "porlu/api/api/community_partner_admin_api.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::admin {

using core::kitScheme;
using core::makePartnerStatusFilter;
using core::makePartnerText;
using core::partnerGroupFallback;
using core::partnerIdText;

namespace {

// A task that is finished as soon as it is made. The submit lambdas are plain functions returning
// a task, so they need one to hand back when the page is gone and there is nobody left to send the
// request.
QCoro::Task<> partnersNothingSent()
{
    co_return;
}

// Fixed colours for states the kit scheme is not asked for. Unlike the scheme's own colours used
// beside them, these stay the same whatever scheme the context widget has.
const QColor kPartnersOrange(0xF5, 0x7C, 0x00);
const QColor kPartnersGreen(0x2E, 0x7D, 0x32);
const QColor kPartnersBlue(0x19, 0x76, 0xD2);

// Takes the callable that makes the request, not a request already started, because
// ApiWrapper::wrap is what receives and runs it. T is the full answer type including its optional,
// for example std::optional<QList<...>>, and the callers name it explicitly.
template<class T>
QCoro::Task<T> partnersWrapped(std::function<QCoro::Task<T>()> call)
{
    return core::ApiWrapper::wrap<T>(std::move(call));
}

QWidget *partnersBadge(const QString &text, QColor colour)
{
    auto *badge = core::makeTextLabel(text);
    badge->setTextFormat(Qt::PlainText);
    badge->setStyleSheet(u"QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                         " padding: 3px 10px; font-weight: bold; }"_qs.arg(
                             core::cssColor(colour), core::cssColor(core::withOpacity(colour, 0.12)),
                             core::cssColor(core::withOpacity(colour, 0.5))));
    // With Maximum the size hint is the upper limit, so the pill keeps to its text and does not
    // stretch when a layout has room to spare.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return badge;
}

// A labelled value: the icon, "label: " muted and the value in bold.
QWidget *partnersChip(const QString &icon, const QString &label, const QString &value, QWidget *context,
                      const QString &name = QString())
{
    auto *chip = new core::RoundedPanel(kitScheme(context).surfaceContainerHighest, Qt::transparent, 8);
    // An empty name leaves the chip unnamed, which is what the chips without a lookup name pass.
    chip->setObjectName(name);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    row->addWidget(new core::IconLabel(icon, 16, kitScheme(context).primary));
    auto *labelText = makePartnerText(label + u": "_qs, 0.9, false, kitScheme(context).onSurfaceVariant);
    // Neither label may wrap, or the narrow chip could break its text over several lines instead
    // of moving to the next row of the flow as one piece.
    labelText->setWordWrap(false);
    row->addWidget(labelText);
    auto *valueText = makePartnerText(value, 0.9, true);
    valueText->setWordWrap(false);
    // The value label is named after the chip, so communityInvitationOpenChip holds
    // communityInvitationOpenChipValue. Without the test for an empty name, the unnamed chips
    // would share the object name "Value".
    valueText->setObjectName(name.isEmpty() ? QString() : name + u"Value"_qs);
    row->addWidget(valueText);
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return chip;
}

// The common frame of sections, cards and panels. Its 16 pixels of padding on each side are part
// of the width sum in buildEvaluationSection(), so a change here has to be carried over there.
QWidget *partnersBox(QWidget *child, QWidget *context)
{
    return new core::AppCard(child, kitScheme(context).outlineVariant, context, QMargins(16, 16, 16, 16));
}

// The rules of the dialogs' fields; each trims first.
std::optional<QString> partnersRequiredGroupId(const QString &text, const QString &emptyMessage)
{
    // All these validators answer the same way: std::nullopt accepts the text and a string is the
    // message to show. The empty case comes first so that a missing ID gets the caller's own
    // prompt and not the remark about invalid integers.
    if (text.trimmed().isEmpty())
        return emptyMessage;
    if (!readAdminInteger(text))
        return u"請輸入有效整數"_qs;
    return std::nullopt;
}

// An empty field passes because the value is optional; only text that is present and cannot be
// read as an integer is refused.
std::optional<QString> partnersOptionalInteger(const QString &text)
{
    if (text.trimmed().isEmpty() || readAdminInteger(text))
        return std::nullopt;
    return u"請輸入有效整數"_qs;
}

// Both ends belong to the range. With 0 and 365, the texts "0" and "365" pass, "366" gets the
// outside message, and an empty text passes as not given. Text that is no integer gets its own
// message before the range is looked at.
std::optional<QString> partnersIntegerWithin(const QString &text, qint64 low, qint64 high, const QString &outside)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<qint64> value = readAdminInteger(text);
    if (!value)
        return u"請輸入有效整數"_qs;
    if (*value < low || *value > high)
        return outside;
    return std::nullopt;
}

// The rate is required, so there is no early acceptance of empty text as in the optional rules;
// whatever cannot be read as a decimal gets the prompt to enter a rate.
std::optional<QString> partnersCommissionRate(const QString &text)
{
    const std::optional<core::DecimalAmount> value = readAdminDecimal(text);
    if (!value)
        return u"請輸入分潤比例"_qs;
    // The value is in percent and both limits are allowed: 0 and 100 pass, 100.5 and -1 do not.
    if (value->compare(core::DecimalAmount(0)) < 0 || value->compare(core::DecimalAmount(100)) > 0)
        return u"分潤比例需介於 0 到 100"_qs;
    return std::nullopt;
}

// Checks an optional decimal in one of two modes. Normally the range is 0 to 100; with
// nonNegativeOnly the upper limit falls away, which suits an amount of money as opposed to a score
// or a percentage.
std::optional<QString> partnersScore(const QString &text, bool nonNegativeOnly)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<core::DecimalAmount> value = readAdminDecimal(text);
    if (!value)
        return u"請輸入有效數字"_qs;
    // The message has to match the mode: -1 is answered with "not below 0" for an amount, but with
    // the full range for a score.
    if (value->compare(core::DecimalAmount(0)) < 0)
        return nonNegativeOnly ? u"不能小於 0"_qs : u"需介於 0 到 100"_qs;
    // 250 is refused here as a score and passes as an amount.
    if (!nonNegativeOnly && value->compare(core::DecimalAmount(100)) > 0)
        return u"需介於 0 到 100"_qs;
    return std::nullopt;
}

// Keeps whole numbers as integers, so "5" is sent as the integer 5 while "5.5" goes through the
// decimal's toNumber(). Unreadable text gives std::nullopt, which the callers either leave unset
// or replace by a value of their own.
std::optional<api::Number> partnersNumber(const QString &text)
{
    const std::optional<AdminNumber> value = readAdminNumber(text);
    if (!value)
        return std::nullopt;
    if (value->integer)
        return api::Number(*value->integer);
    return value->decimal.toNumber();
}

// Upper-cases a code, so "usdt" is sent as "USDT". When the parse gives no value the result stays
// std::nullopt, which leaves the request field unset instead of sending an empty code.
std::optional<QString> partnersUpper(const QString &text)
{
    const std::optional<QString> value = core::parseStringOrNull(text);
    if (!value)
        return std::nullopt;
    return value->toUpper();
}

// Returns the label and writes the matching colour through the pointer, which must not be null.
// Every branch sets it, so the caller may pass a QColor it has not initialised.
QString partnerStatusLabel(const std::optional<api::CommunityPartnerResponseStatusEnum> &status, QColor *colour,
                           const QWidget *context)
{
    using S = api::CommunityPartnerResponseStatusEnum;
    // A missing status is treated as the generated unknown value and ends in the default branch,
    // as does a status without a case here. Such a partner still gets a badge, in the outline
    // colour.
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::ACTIVE: *colour = kPartnersGreen; return u"啟用"_qs;
    case S::PAUSED: *colour = kPartnersOrange; return u"暫停"_qs;
    case S::DISABLED: *colour = kitScheme(context).error; return u"停用"_qs;
    default: *colour = kitScheme(context).outline; return u"未知"_qs;
    }
}

// The same contract as partnerStatusLabel(), for applications: the colour pointer is required and
// is written on every path. Unknown states share the orange of pending ones, so here only the text
// tells them apart.
QString applicationStatusLabel(const std::optional<api::CommunityPartnerApplicationResponseStatusEnum> &status,
                               QColor *colour, const QWidget *context)
{
    using S = api::CommunityPartnerApplicationResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::PENDING: *colour = kPartnersOrange; return u"待審核"_qs;
    case S::APPROVED: *colour = kPartnersGreen; return u"已通過"_qs;
    case S::REJECTED: *colour = kitScheme(context).error; return u"已拒絕"_qs;
    case S::CANCELLED: *colour = kitScheme(context).onSurfaceVariant; return u"已取消"_qs;
    default: *colour = kPartnersOrange; return u"未知"_qs;
    }
}

// Pairs the code sent to the server with its label, in the order in which the filter chips appear.
// The labels repeat those of invitationStatusLabel(), so a new status has to be added in both
// places. The list is built on the first call and then shared, which is why a reference can be
// returned.
const QList<std::pair<QString, QString>> &invitationStatuses()
{
    static const QList<std::pair<QString, QString>> statuses{
        {u"SENT"_qs, u"已發送"_qs},      {u"OPENED"_qs, u"已開啟"_qs},   {u"APPLIED"_qs, u"已申請"_qs},
        {u"APPROVED"_qs, u"已通過"_qs},  {u"REJECTED"_qs, u"已拒絕"_qs}, {u"EXPIRED"_qs, u"已過期"_qs},
        {u"CANCELLED"_qs, u"已取消"_qs},
    };
    return statuses;
}

// Gives the badge text and colour of an invitation, with the colour written on every path.
// Rejected and expired share the error colour, and an absent status falls through to the default
// like an unrecognised one.
QString invitationStatusLabel(const std::optional<api::CommunityPartnerInvitationResponseStatusEnum> &status,
                              QColor *colour, const QWidget *context)
{
    using S = api::CommunityPartnerInvitationResponseStatusEnum;
    switch (status ? status->value() : S::unknown_default_open_api) {
    case S::SENT: *colour = kPartnersOrange; return u"已發送"_qs;
    case S::OPENED: *colour = kPartnersBlue; return u"已開啟"_qs;
    case S::APPLIED: *colour = kitScheme(context).primary; return u"已申請"_qs;
    case S::APPROVED: *colour = kPartnersGreen; return u"已通過"_qs;
    case S::REJECTED: *colour = kitScheme(context).error; return u"已拒絕"_qs;
    case S::EXPIRED: *colour = kitScheme(context).error; return u"已過期"_qs;
    case S::CANCELLED: *colour = kitScheme(context).onSurfaceVariant; return u"已取消"_qs;
    default: *colour = kPartnersOrange; return u"未知"_qs;
    }
}

// The one definition of an open invitation. It decides both the count in the section's header and
// whether a card offers the cancel button, so the two cannot drift apart. A missing status counts
// as not open.
bool invitationIsOpen(const api::CommunityPartnerInvitationResponse &invitation)
{
    using S = api::CommunityPartnerInvitationResponseStatusEnum;
    return invitation.status && (invitation.status->value() == S::SENT || invitation.status->value() == S::OPENED);
}

// Works like the status labels: the colour is returned through the pointer on every path and a
// missing recommendation is shown as unknown in the muted colour.
QString recommendationLabel(const std::optional<api::CommunityPartnerGroupEvaluationResponseRecommendationEnum> &value,
                            QColor *colour, const QWidget *context)
{
    using R = api::CommunityPartnerGroupEvaluationResponseRecommendationEnum;
    switch (value ? value->value() : R::unknown_default_open_api) {
    case R::SCALE: *colour = kPartnersGreen; return u"放大"_qs;
    case R::NEGOTIATE: *colour = kitScheme(context).primary; return u"洽談"_qs;
    case R::TEST_SMALL: *colour = kPartnersOrange; return u"小量測試"_qs;
    case R::REJECT: *colour = kitScheme(context).error; return u"不建議"_qs;
    default: *colour = kitScheme(context).onSurfaceVariant; return u"未知"_qs;
    }
}

// Has no colour to return because the confidence is printed inside a line of text and not as a
// badge.
QString confidenceLabel(const std::optional<api::CommunityPartnerGroupEvaluationResponseConfidenceLevelEnum> &value)
{
    using C = api::CommunityPartnerGroupEvaluationResponseConfidenceLevelEnum;
    switch (value ? value->value() : C::unknown_default_open_api) {
    case C::HIGH: return u"高"_qs;
    case C::MEDIUM: return u"中"_qs;
    case C::LOW: return u"低"_qs;
    default: return u"未知"_qs;
    }
}

// The section frame: a bordered box with a header row, a description and the body.
QWidget *partnersSection(const QString &name, QWidget *header, const QString &description, QWidget *context,
                         QVBoxLayout **body)
{
    // The caller receives the column through body and appends its own rows below the header and
    // description. The layout belongs to the inner widget, so the pointer is for adding to and not
    // for deleting.
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(header);
    column->addWidget(makePartnerText(description, 0.9, false, kitScheme(context).onSurfaceVariant));
    *body = column;
    QWidget *box = partnersBox(inner, context);
    // The name goes on the outer box that is returned, so looking a section up by name finds its
    // frame and everything inside it.
    box->setObjectName(name);
    return box;
}

// The button may be null, as it is for applications, which are submitted by users and have nothing
// to create here. The stretch before it pushes a button to the right edge while title and chip
// stay on the left.
QWidget *partnersHeaderRow(const QString &title, QWidget *chip, QWidget *button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(makePartnerText(title, 1.1, true));
    layout->addWidget(chip);
    layout->addStretch(1);
    if (button)
        layout->addWidget(button);
    return row;
}

} // namespace

QString CommunityPartnerText::firstNonEmpty(const QList<std::optional<QString>> &texts)
{
    return core::partnerFirstNonEmpty(texts);
}

// Turns the wire time into the viewer's local time before formatting. At UTC+8 a value of 16:30
// UTC is shown as 00:30 of the following day, so the printed day can differ from the one on the
// wire.
QString CommunityPartnerText::date(const std::optional<api::WireDateTime> &value)
{
    if (!value)
        return u"-"_qs;
    return value->toQDateTime().toLocalTime().toString(u"yyyy/MM/dd HH:mm"_qs);
}

// Prints two decimals and a fixed USDT suffix; the currency is not looked up anywhere. An absent
// amount gives a bare dash without the suffix, so it cannot be mistaken for zero.
QString CommunityPartnerText::money(const std::optional<api::Number> &value)
{
    if (!value)
        return u"-"_qs;
    return AdminNumberText::fixed(*value, 2) + u" USDT"_qs;
}

QString CommunityPartnerText::number(const std::optional<api::Number> &value)
{
    if (!value)
        return u"-"_qs;
    const core::DecimalAmount amount = core::DecimalAmount::from(*value);
    // Scale 0 means the value has no decimal places. So 3 is printed as "3" and 3.5 as "3.50". A
    // value that is not finite does not count as whole.
    const bool whole = amount.isFinite() && amount.scale() == 0;
    return AdminNumberText::fixed(amount, whole ? 0 : 2);
}

// The value is already in percent, as in the forms' range of 0 to 100, so nothing is multiplied: 5
// becomes "5%" and 2.5 becomes "2.50%".
QString CommunityPartnerText::rate(const std::optional<api::Number> &value)
{
    if (!value)
        return u"-"_qs;
    const core::DecimalAmount amount = core::DecimalAmount::from(*value);
    const bool whole = amount.isFinite() && amount.scale() == 0;
    return AdminNumberText::fixed(amount, whole ? 0 : 2) + u'%';
}

CommunityPartnerManagementPage::CommunityPartnerManagementPage(api::CommunityPartnerAdminApi &api, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
{
    // Builds the parts that last as long as the page: the scroll area, the refresh button, the add
    // button and the frame around them. Everything inside the scroll area is made anew by
    // render().
    setObjectName(u"communityPartnerManagementPage"_qs);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"communityPartnerScroll"_qs);
    // Lets the content follow the width of the viewport. With the horizontal bar switched off,
    // content keeping its own width could be cut off with no way to reach it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The sections wrap to the width; nothing scrolls sideways but the filter rows.
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QToolButton *refresh = core::makePartnerRefreshButton(u"communityPartnerRefreshButton"_qs, this);
    connect(refresh, &QToolButton::clicked, this, &CommunityPartnerManagementPage::reload);
    m_refresh = refresh;
    QPushButton *fab = core::makeFilledButton(u"新增合作方"_qs, this, u"add"_qs);
    fab->setObjectName(u"communityPartnerAddButton"_qs);
    // An empty optional asks the editor for a new partner; the edit buttons on the cards pass the
    // partner instead.
    connect(fab, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
    m_fab = fab;
    m_frame = new AdminPageBase(u"社群合作方"_qs, m_scroll, {refresh}, fab, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);
    // Has to come after m_scroll, m_refresh and m_fab are set, since render() uses all three.
    render();
    reload();
}

CommunityPartnerManagementPage::~CommunityPartnerManagementPage() = default;

// Starts a load whose result nobody waits for. QCoro tasks begin running when they are called, so
// load() has already set its loading state and rendered by the time launch() receives the task.
// Code that must wait for the new lists awaits loadSettled() instead.
void CommunityPartnerManagementPage::reload()
{
    m_load.launch(load(), u"CommunityPartnerManagementPage.load"_qs);
}

// Used by the actions after a successful request, so that their busy state lasts until the lists
// are fresh. Swallowing Cancelled matters: if the user picks a filter during this reload, the
// exception would otherwise leave the action before it clears m_saving or its marker, and the
// buttons would stay disabled.
QCoro::Task<> CommunityPartnerManagementPage::loadSettled()
{
    // A newer load that overtakes this one has the last word; the caller goes on either way.
    try {
        co_await load();
    } catch (const core::Cancelled &) {
    }
}

// Fetches the four lists and takes them over only as a set. The state is set and rendered before
// the first await, which is why a caller sees the loading view at once. Request failures are
// turned into outcomes by attempt() and end up in m_loadError, so an action that reloads after its
// own success does not fail because of them.
QCoro::Task<> CommunityPartnerManagementPage::load()
{
    // Opens a new round, to which the guard() calls below belong. A load that has been overtaken
    // leaves at one of those guards and so does not write its older lists over newer ones.
    m_load.begin();
    m_loading = true;
    // The old error goes before the render, so a retry shows the spinner or the kept lists and not
    // the error panel.
    m_loadError.reset();
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    // The filters are copied before the requests are made. The calls below capture these copies
    // and the API pointer, not the page, so they do not depend on members that a later filter
    // click may change.
    const std::optional<QString> applicationFilter = m_applicationFilter;
    const std::optional<QString> invitationFilter = m_invitationFilter;
    using Partners = std::optional<QList<api::CommunityPartnerResponse>>;
    using Applications = std::optional<QList<api::CommunityPartnerApplicationResponse>>;
    using Invitations = std::optional<QList<api::CommunityPartnerInvitationResponse>>;
    using Evaluations = std::optional<QList<api::CommunityPartnerGroupEvaluationResponse>>;
    // Each call is stored in a std::function of the exact answer type because partnersWrapped<T>()
    // takes that type and the alias keeps both sides in step.
    std::function<QCoro::Task<Partners>()> partnersCall = [api] { return api->listPartners(); };
    std::function<QCoro::Task<Applications>()> applicationsCall = [api, applicationFilter] {
        return api->listApplications(applicationFilter);
    };
    std::function<QCoro::Task<Invitations>()> invitationsCall = [api, invitationFilter] {
        return api->listInvitations(invitationFilter);
    };
    std::function<QCoro::Task<Evaluations>()> evaluationsCall = [api] { return api->listGroupPotentials(); };
    // All four in flight at once.
    auto partnersTask = core::attempt(partnersWrapped<Partners>(std::move(partnersCall)));
    auto applicationsTask = core::attempt(partnersWrapped<Applications>(std::move(applicationsCall)));
    auto invitationsTask = core::attempt(partnersWrapped<Invitations>(std::move(invitationsCall)));
    auto evaluationsTask = core::attempt(partnersWrapped<Evaluations>(std::move(evaluationsCall)));
    // The requests are already running, so awaiting them one after another takes about as long as
    // the slowest one. A failed request does not cut the sequence short, as its outcome is an
    // ordinary value until it is looked at below.
    auto partners = co_await m_load.guard(std::move(partnersTask));
    auto applications = co_await m_load.guard(std::move(applicationsTask));
    auto invitations = co_await m_load.guard(std::move(invitationsTask));
    auto evaluations = co_await m_load.guard(std::move(evaluationsTask));
    QString failure;
    // The outcomes have four different types, and the casts to their common base let one loop look
    // at them all. The order of this list decides which failure is reported.
    for (const core::OutcomeFailure *loaded : {static_cast<const core::OutcomeFailure *>(&partners),
                                               static_cast<const core::OutcomeFailure *>(&applications),
                                               static_cast<const core::OutcomeFailure *>(&invitations),
                                               static_cast<const core::OutcomeFailure *>(&evaluations)}) {
        // Only the first failure is logged and shown. If applications and evaluations both fail,
        // the text is that of the applications.
        if (failure.isEmpty() && loaded->failure()) {
            // The log gets describeForLog() and the user describe(), with the localised "try again
            // later" text handed over as the fallback.
            core::LoggerConfig::getLogger(u"CommunityPartnerManagementPage"_qs)
                .warning(u"Community partners not loaded: "_qs + loaded->describeForLog());
            failure = loaded->describe(l10n::catalogue().pleaseTryAgainLater());
        }
    }
    // All four must have succeeded. Taking over three new lists beside an old one could show, say,
    // an approved application without the partner that came from it.
    if (partners && applications && invitations && evaluations) {
        // A request that succeeds without a list counts as an empty list and not as an error, so
        // the empty texts are shown.
        m_partners = partners->value_or(QList<api::CommunityPartnerResponse>());
        m_applications = applications->value_or(QList<api::CommunityPartnerApplicationResponse>());
        m_invitations = invitations->value_or(QList<api::CommunityPartnerInvitationResponse>());
        m_evaluations = evaluations->value_or(QList<api::CommunityPartnerGroupEvaluationResponse>());
    } else {
        // One failure keeps all four lists as they were.
        m_loadError = failure;
        core::AppToast::error(this, u"載入社群合作方失敗: "_qs + failure);
    }
    // Cleared before the last render, because that render reads it to enable the refresh button
    // and to drop the spinner.
    m_loading = false;
    render();
}

// std::nullopt stands for all statuses. Choosing the chip that is already active sends nothing.
// Otherwise the new filter has to be stored before reload(), since load() copies it right away,
// and all four lists are fetched again and not just the applications.
void CommunityPartnerManagementPage::selectApplicationStatus(std::optional<QString> status)
{
    if (status == m_applicationFilter)
        return;
    m_applicationFilter = std::move(status);
    reload();
}

// The counterpart for invitations, with the same order of storing first and reloading second. The
// server does the filtering, so nothing is narrowed down on the lists already held.
void CommunityPartnerManagementPage::selectInvitationStatus(std::optional<QString> status)
{
    if (status == m_invitationFilter)
        return;
    m_invitationFilter = std::move(status);
    reload();
}

// Rebuilds the content from scratch out of the member fields. There are no partial updates:
// whoever changes a list, a marker, m_loading or m_saving calls this afterwards. Pointers to
// widgets inside the old content must not be kept across a call.
void CommunityPartnerManagementPage::render()
{
    // These two buttons sit in the page frame and survive the rebuild, so their state has to be
    // set by hand; the buttons inside the content take theirs while being built.
    m_refresh->setEnabled(!m_loading);
    m_fab->setEnabled(!m_saving);
    auto *content = new QWidget;
    content->setObjectName(u"communityPartnerContent"_qs);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 80);
    column->setSpacing(16);
    column->addWidget(buildHeader());
    column->addWidget(buildInvitationSection());
    column->addWidget(buildApplicationSection());
    column->addWidget(buildEvaluationSection());
    column->addWidget(buildPartnerArea());
    // Takes up the height left over, so that a short page keeps its sections at the top instead of
    // spreading them out.
    column->addStretch(1);
    // The content being replaced may hold the very button whose click led here: the retry button,
    // for one, reaches this line within its own signal. Deleting the old widget on the spot would
    // pull the sender away under its handler, so keep that in mind when changing how contents are
    // swapped.
    core::replacePartnerContent(m_scroll, content);
    m_content = content;
}

// Shows the page title and four counters taken from m_partners, which is loaded without a filter,
// so the counters cover all the partners received.
QWidget *CommunityPartnerManagementPage::buildHeader()
{
    auto *header = new QWidget;
    header->setObjectName(u"communityPartnerHeader"_qs);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(makePartnerText(u"TG 群主分潤合作方"_qs, 1.6, true));
    column->addWidget(
        makePartnerText(u"由管理員建立與維護 Telegram 群主合作方，控制分潤比例、結算幣種、延遲天數與啟用狀態。"_qs, 1.0,
                        false, kitScheme(this).onSurfaceVariant));
    // A partner without a status, or with an unknown one, is counted in none of the three status
    // cards but is part of the total. Five partners, of which three are active, one is paused and
    // one has no status, show 5, 3, 1 and 0.
    const auto count = [this](api::CommunityPartnerResponseStatusEnum::Value status) {
        return std::count_if(m_partners.begin(), m_partners.end(), [status](const api::CommunityPartnerResponse &p) {
            return p.status && p.status->value() == status;
        });
    };
    using S = api::CommunityPartnerResponseStatusEnum;
    // The first entry of each row is a key for the object name and not for display: "active"
    // yields communityPartnerSummaryValue_active.
    const QList<std::tuple<QString, QString, qsizetype, QString>> cards{
        {u"all"_qs, u"全部合作方"_qs, m_partners.size(), u"groups"_qs},
        {u"active"_qs, u"啟用中"_qs, count(S::ACTIVE), u"check_circle"_qs},
        {u"paused"_qs, u"暫停"_qs, count(S::PAUSED), u"pause"_qs},
        {u"disabled"_qs, u"停用"_qs, count(S::DISABLED), u"block"_qs},
    };
    auto *row = new QWidget;
    auto *flow = new core::FlowLayout(row, 12, 12, false);
    for (const auto &[key, label, value, icon] : cards) {
        auto *body = new QWidget;
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new core::IconLabel(icon, 24, kitScheme(this).primary));
        auto *texts = new QVBoxLayout;
        auto *valueLabel = makePartnerText(QString::number(value), 1.4, true);
        valueLabel->setObjectName(u"communityPartnerSummaryValue_"_qs + key);
        texts->addWidget(valueLabel);
        texts->addWidget(makePartnerText(label, 0.85, false, kitScheme(this).onSurfaceVariant));
        line->addLayout(texts, 1);
        QWidget *card = new core::AppCard(body, kitScheme(this).outlineVariant, this, QMargins(12, 12, 12, 12),
                                          kitScheme(this).surfaceContainerHighest);
        // Equal widths line the cards up in columns when the flow layout wraps them on a narrow
        // page.
        card->setFixedWidth(180);
        flow->addWidget(card);
    }
    column->addWidget(row);
    return header;
}

// Puts the last created link, the filter and the invitation cards into one section. Its parts come
// from different sources: the link from m_created, the rest from the loaded list.
QWidget *CommunityPartnerManagementPage::buildInvitationSection()
{
    // Counts within the loaded list, which the chosen filter has narrowed; under a filter such as
    // EXPIRED the count of open ones is therefore 0.
    const auto open = std::count_if(m_invitations.begin(), m_invitations.end(), invitationIsOpen);
    QPushButton *create = core::makeFilledButton(u"建立邀請"_qs, this, u"add_link"_qs);
    create->setObjectName(u"communityInvitationCreateButton"_qs);
    create->setEnabled(!m_saving);
    connect(create, &QPushButton::clicked, this, &CommunityPartnerManagementPage::openInvitationDialog);
    QVBoxLayout *body = nullptr;
    QWidget *section =
        partnersSection(u"communityInvitationSection"_qs,
                        partnersHeaderRow(u"平台主動邀請"_qs,
                                          partnersChip(u"mark_email_unread"_qs, u"可用"_qs, QString::number(open), this,
                                                       u"communityInvitationOpenChip"_qs),
                                          create),
                        u"建立一組 TG 群主邀請連結；連結只會在建立當下返回，建立後會自動複製。"_qs, this, &body);
    // m_created is the answer to the last creation made on this page, not an entry of the list,
    // and reloading leaves it alone. That keeps the link readable after the reload that follows a
    // creation. A missing or blank link shows no row.
    const QString link = m_created && m_created->inviteLink ? m_created->inviteLink->trimmed() : QString();
    if (!link.isEmpty()) {
        auto *shown = makePartnerText(link, 1.0, true, kitScheme(this).primary);
        shown->setObjectName(u"communityInvitationLink"_qs);
        // Lets the admin mark and copy the link again by hand after the clipboard has been used
        // for something else.
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        body->addWidget(shown);
    }
    // The chip without a status comes first and clears the filter; the others follow in the order
    // of invitationStatuses().
    QList<std::pair<std::optional<QString>, QString>> chips{{std::nullopt, u"全部"_qs}};
    for (const auto &[status, label] : invitationStatuses())
        chips.append({status, label});
    body->addWidget(makePartnerStatusFilter(
        u"communityInvitationFilter_"_qs, chips, m_invitationFilter,
        [this](std::optional<QString> status) { selectInvitationStatus(status); }, this));
    // The filter row has already been added at this point, so an empty result can still be left by
    // choosing another status.
    if (m_invitations.isEmpty()) {
        body->addWidget(makePartnerText(u"目前沒有符合條件的邀請。"_qs, 0.9, false, kitScheme(this).onSurfaceVariant));
        return section;
    }
    for (const api::CommunityPartnerInvitationResponse &invitation : std::as_const(m_invitations)) {
        auto *card = new QWidget;
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(new core::IconDisc(u"mail"_qs, 40, 20, kitScheme(this).primaryContainer,
                                          kitScheme(this).onPrimaryContainer));
        auto *titles = new QVBoxLayout;
        // The first text with content wins: the display name, then the group title, then a
        // fallback made from the group ID.
        titles->addWidget(
            makePartnerText(CommunityPartnerText::firstNonEmpty({invitation.displayName, invitation.telegramGroupTitle,
                                                                 partnerGroupFallback(invitation.telegramGroupId)}),
                            1.0, true));
        // The ID is turned into an optional text so that it can stand behind the username in the
        // same list. The user name is preferred, and the number appears only if there is none.
        const std::optional<QString> expectedId =
            invitation.expectedOwnerTelegramUserId
                ? std::optional<QString>(QString::number(*invitation.expectedOwnerTelegramUserId))
                : std::nullopt;
        titles->addWidget(
            makePartnerText(u"群組 ID："_qs + partnerIdText(invitation.telegramGroupId) + u" · 預期群主："_qs
                                + CommunityPartnerText::firstNonEmpty({invitation.expectedOwnerUsername, expectedId}),
                            0.85, false, kitScheme(this).onSurfaceVariant));
        top->addLayout(titles, 1);
        QColor colour;
        // The label is fetched in a statement of its own because it also fills in the colour.
        // Inside the call to partnersBadge() the order in which the arguments are evaluated would
        // not be fixed, and the badge could get the colour before it was set.
        const QString label = invitationStatusLabel(invitation.status, &colour, this);
        top->addWidget(partnersBadge(label, colour), 0, Qt::AlignTop);
        column->addLayout(top);
        auto *chipsRow = new QWidget;
        auto *flow = new core::FlowLayout(chipsRow, 8, 8, false);
        flow->addWidget(
            partnersChip(u"schedule"_qs, u"建立"_qs, CommunityPartnerText::date(invitation.createdAt), this));
        flow->addWidget(
            partnersChip(u"event_busy"_qs, u"到期"_qs, CommunityPartnerText::date(invitation.expiresAt), this));
        if (invitation.applicationId)
            flow->addWidget(
                partnersChip(u"checklist"_qs, u"申請"_qs, QString::number(*invitation.applicationId), this));
        column->addWidget(chipsRow);
        // Only invitations that were sent or opened can be cancelled; for the rest the card ends
        // with its chips.
        if (invitationIsOpen(invitation)) {
            // The check for an ID is needed: with no cancellation running the marker is empty, and
            // an empty marker equals a missing ID, so an invitation without one would look
            // permanently busy.
            const bool busy = invitation.id && m_invitationMarker == invitation.id;
            QPushButton *cancel = core::makeOutlinedButton(u"取消邀請"_qs, card, busy ? QString() : u"cancel"_qs);
            cancel->setObjectName(u"communityInvitationCancelButton_"_qs + partnerIdText(invitation.id));
            cancel->setEnabled(!busy);
            // The lambda keeps its own copy of the invitation. A reference would point into
            // m_invitations, whose elements are replaced by the next load.
            connect(cancel, &QPushButton::clicked, this, [this, invitation] { cancelInvitation(invitation); });
            column->addWidget(cancel, 0, Qt::AlignRight);
        }
        QWidget *box = partnersBox(card, this);
        box->setObjectName(u"communityInvitationCard_"_qs + partnerIdText(invitation.id));
        body->addWidget(box);
    }
    return section;
}

// Lists the applications sent in by group owners. Pending ones carry the reject and approve
// buttons, which lead through their dialogs to sendRejection() and sendApproval().
QWidget *CommunityPartnerManagementPage::buildApplicationSection()
{
    using S = api::CommunityPartnerApplicationResponseStatusEnum;
    // Like the list itself, this number depends on the filter: with REJECTED chosen it is 0, even
    // if applications are waiting.
    const auto pending = std::count_if(
        m_applications.begin(), m_applications.end(),
        [](const api::CommunityPartnerApplicationResponse &a) { return a.status && a.status->value() == S::PENDING; });
    QVBoxLayout *body = nullptr;
    QWidget *section =
        partnersSection(u"communityApplicationSection"_qs,
                        partnersHeaderRow(u"群主申請審核"_qs,
                                          partnersChip(u"pending_actions"_qs, u"待審"_qs, QString::number(pending),
                                                       this, u"communityApplicationPendingChip"_qs),
                                          nullptr),
                        u"審核使用者提交的 TG 群主申請；通過後後端會建立或更新正式合作方。"_qs, this, &body);
    // The codes are the texts handed to listApplications(), so they have to match what the server
    // expects; the labels beside them repeat applicationStatusLabel().
    body->addWidget(makePartnerStatusFilter(
        u"communityApplicationFilter_"_qs,
        {{std::nullopt, u"全部"_qs},
         {u"PENDING"_qs, u"待審核"_qs},
         {u"APPROVED"_qs, u"已通過"_qs},
         {u"REJECTED"_qs, u"已拒絕"_qs},
         {u"CANCELLED"_qs, u"已取消"_qs}},
        m_applicationFilter, [this](std::optional<QString> status) { selectApplicationStatus(status); }, this));
    if (m_applications.isEmpty()) {
        body->addWidget(makePartnerText(u"目前沒有符合條件的申請。"_qs, 0.9, false, kitScheme(this).onSurfaceVariant));
        return section;
    }
    for (const api::CommunityPartnerApplicationResponse &application : std::as_const(m_applications)) {
        auto *card = new QWidget;
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(new core::IconDisc(u"assignment"_qs, 40, 20, kitScheme(this).secondaryContainer,
                                          kitScheme(this).onSecondaryContainer));
        auto *titles = new QVBoxLayout;
        titles->addWidget(makePartnerText(
            CommunityPartnerText::firstNonEmpty({application.displayName, application.telegramGroupTitle,
                                                 partnerGroupFallback(application.telegramGroupId)}),
            1.0, true));
        // Prefers the Telegram user name, then the numeric user ID, and leaves the dash if neither
        // is given.
        QString applicant = u"-"_qs;
        if (application.applicantTelegramUsername && !application.applicantTelegramUsername->isEmpty())
            applicant = *application.applicantTelegramUsername;
        else if (application.applicantUserId)
            applicant = QString::number(*application.applicantUserId);
        titles->addWidget(makePartnerText(u"群組 ID："_qs + partnerIdText(application.telegramGroupId)
                                              + u" · 申請人："_qs + applicant,
                                          0.85, false, kitScheme(this).onSurfaceVariant));
        top->addLayout(titles, 1);
        QColor colour;
        const QString label = applicationStatusLabel(application.status, &colour, this);
        top->addWidget(partnersBadge(label, colour), 0, Qt::AlignTop);
        column->addLayout(top);
        // Notes made up of blanks are treated as missing, so the card does not show a heading with
        // nothing behind it.
        if (application.applicantNotes && !application.applicantNotes->trimmed().isEmpty())
            column->addWidget(makePartnerText(u"申請備註："_qs + application.applicantNotes->trimmed(), 0.9, false));
        if (application.reviewNotes && !application.reviewNotes->trimmed().isEmpty())
            column->addWidget(makePartnerText(u"審核備註："_qs + application.reviewNotes->trimmed(), 0.9, false));
        auto *chipsRow = new QWidget;
        auto *flow = new core::FlowLayout(chipsRow, 8, 8, false);
        flow->addWidget(
            partnersChip(u"schedule"_qs, u"建立"_qs, CommunityPartnerText::date(application.createdAt), this));
        // The review time and the partner ID appear only when the server has sent them; a chip
        // with a dash would say nothing for an application still waiting.
        if (application.reviewedAt)
            flow->addWidget(
                partnersChip(u"checklist"_qs, u"審核"_qs, CommunityPartnerText::date(application.reviewedAt), this));
        if (application.partnerId)
            flow->addWidget(partnersChip(u"groups"_qs, u"合作方"_qs, QString::number(*application.partnerId), this));
        column->addWidget(chipsRow);
        // A decided application gets no buttons. After a decision the reload brings the new
        // status, and with it the buttons disappear.
        if (application.status && application.status->value() == S::PENDING) {
            // As with invitations, the ID is tested first so that an empty marker does not match
            // an application without an ID. The marker is set when the form is sent, not when it
            // opens; while the form is open it is m_dialog that keeps a second one away.
            const bool busy = application.id && m_applicationMarker == application.id;
            auto *buttons = new QHBoxLayout;
            buttons->addStretch(1);
            QPushButton *reject = core::makeOutlinedButton(u"拒絕"_qs, card, u"close"_qs);
            reject->setObjectName(u"communityApplicationRejectButton_"_qs + partnerIdText(application.id));
            reject->setEnabled(!busy);
            // The application is captured by value, since the lists, and the reference this loop
            // runs on, do not outlast the next load.
            connect(reject, &QPushButton::clicked, this, [this, application] { rejectApplication(application); });
            QPushButton *approve = core::makeFilledButton(u"通過"_qs, card, busy ? QString() : u"check"_qs);
            approve->setObjectName(u"communityApplicationApproveButton_"_qs + partnerIdText(application.id));
            approve->setEnabled(!busy);
            connect(approve, &QPushButton::clicked, this, [this, application] { approveApplication(application); });
            buttons->addWidget(reject);
            buttons->addWidget(approve);
            column->addLayout(buttons);
        }
        QWidget *box = partnersBox(card, this);
        box->setObjectName(u"communityApplicationCard_"_qs + partnerIdText(application.id));
        body->addWidget(box);
    }
    return section;
}

// Shows the estimates as cards in one or two columns. The figures are printed as received; nothing
// is calculated here.
QWidget *CommunityPartnerManagementPage::buildEvaluationSection()
{
    QPushButton *add = core::makeFilledButton(u"新增評估"_qs, this, u"insights"_qs);
    add->setObjectName(u"communityEvaluationAddButton"_qs);
    add->setEnabled(!m_saving);
    connect(add, &QPushButton::clicked, this, [this] { openEvaluationDialog(std::nullopt); });
    QVBoxLayout *body = nullptr;
    QWidget *section = partnersSection(
        u"communityEvaluationSection"_qs,
        partnersHeaderRow(u"群期望量評估"_qs,
                          partnersChip(u"insights"_qs, u"記錄"_qs, QString::number(m_evaluations.size()), this,
                                       u"communityEvaluationCountChip"_qs),
                          add),
        u"輸入群規模與轉換假設，所有預估買家、訂單、GMV 與佣金由後端計算。"_qs, this, &body);
    if (m_evaluations.isEmpty()) {
        body->addWidget(makePartnerText(u"目前沒有群期望量評估。"_qs, 0.9, false, kitScheme(this).onSurfaceVariant));
        return section;
    }
    auto *grid = new QWidget;
    auto *flow = new core::FlowLayout(grid, 12, 12, false);
    // Two cards a row from 960, else one.
    const int width = qMax(0, m_scroll->viewport()->width() - 64);
    // The width compared is what remains after 64 pixels are taken off: 16 on each side for the
    // page margin and 16 on each side for the section's box. The viewport must thus be at least
    // 1024 wide for two columns.
    const int columns = width >= 960 ? 2 : 1;
    // Shares the width after the 12-pixel gaps are removed. A viewport of 1100 leaves 1036, hence
    // two cards of (1036 - 12) / 2 = 512; one of 900 leaves 836 and a single card of that width.
    // The lower limit of 200 covers a viewport that is still tiny or has not been laid out.
    const int cardWidth = qMax(200, (width - (columns - 1) * 12) / columns);
    // The card and button names are numbered by position and not by an ID, so they can move to
    // another evaluation when the list changes.
    int index = 0;
    for (const api::CommunityPartnerGroupEvaluationResponse &evaluation : std::as_const(m_evaluations)) {
        auto *card = new QWidget;
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        top->addWidget(makePartnerText(CommunityPartnerText::firstNonEmpty(
                                           {evaluation.topic, partnerGroupFallback(evaluation.telegramGroupId)}),
                                       1.0, true),
                       1);
        QColor colour;
        const QString label = recommendationLabel(evaluation.recommendation, &colour, this);
        top->addWidget(partnersBadge(label, colour), 0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(makePartnerText(u"群組 ID："_qs + partnerIdText(evaluation.telegramGroupId) + u" · 信心："_qs
                                              + confidenceLabel(evaluation.confidenceLevel),
                                          0.85, false, kitScheme(this).onSurfaceVariant));
        auto *chipsRow = new QWidget;
        auto *chips = new core::FlowLayout(chipsRow, 8, 8, false);
        chips->addWidget(partnersChip(u"people"_qs, u"買家30日"_qs,
                                      CommunityPartnerText::number(evaluation.expectedBuyers30d), this));
        chips->addWidget(partnersChip(u"receipt_long"_qs, u"訂單30日"_qs,
                                      CommunityPartnerText::number(evaluation.expectedOrders30d), this));
        chips->addWidget(
            partnersChip(u"payments"_qs, u"GMV30日"_qs, CommunityPartnerText::money(evaluation.expectedGmv30d), this));
        chips->addWidget(partnersChip(u"percent"_qs, u"佣金30日"_qs,
                                      CommunityPartnerText::money(evaluation.expectedCommission30d), this));
        column->addWidget(chipsRow);
        QPushButton *update = core::makeTextButton(u"更新評估"_qs, card, u"edit"_qs);
        update->setObjectName(u"communityEvaluationUpdateButton_"_qs + QString::number(index));
        update->setEnabled(!m_saving);
        // Only the group ID is passed on. The form therefore opens with this group filled in and
        // the standard assumptions, not with the figures shown on the card.
        const std::optional<qint64> groupId = evaluation.telegramGroupId;
        connect(update, &QPushButton::clicked, this, [this, groupId] { openEvaluationDialog(groupId); });
        column->addWidget(update, 0, Qt::AlignRight);
        QWidget *box = partnersBox(card, this);
        // The position is advanced here, after the button above has used it, so a card and its
        // button carry the same number.
        box->setObjectName(u"communityEvaluationCard_"_qs + QString::number(index++));
        box->setFixedWidth(cardWidth);
        flow->addWidget(box);
    }
    body->addWidget(grid);
    return section;
}

// Chooses one of four views, and the order of the tests is the rule: spinner, error, empty hint,
// list. An error therefore takes the place of the partner list even when older partners are still
// held, while the sections above go on showing their kept lists.
QWidget *CommunityPartnerManagementPage::buildPartnerArea()
{
    const bool allEmpty =
        m_partners.isEmpty() && m_applications.isEmpty() && m_invitations.isEmpty() && m_evaluations.isEmpty();
    // The spinner is for a page with nothing at all to show. During a reload with any data
    // present, the old contents stay visible and do not flicker.
    if (m_loading && allEmpty) {
        auto *panel = new QWidget;
        panel->setObjectName(u"communityPartnerLoading"_qs);
        auto *box = new QVBoxLayout(panel);
        box->addWidget(new core::ProgressSpinner(36, 4, panel), 0, Qt::AlignCenter);
        return panel;
    }
    // Shared by the error and the empty view. The button is required, and the text label is named
    // after the panel with "Text" appended, as in communityPartnerErrorPanelText.
    const auto panel = [this](const QString &name, const QString &icon, QColor colour, const QString &title,
                              const QString &text, QPushButton *button) {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setSpacing(8);
        column->addWidget(new core::IconLabel(icon, 40, colour), 0, Qt::AlignCenter);
        auto *titleLabel = makePartnerText(title, 1.15, true);
        titleLabel->setAlignment(Qt::AlignCenter);
        column->addWidget(titleLabel);
        auto *textLabel = makePartnerText(text, 1.0, false, kitScheme(this).onSurfaceVariant);
        textLabel->setAlignment(Qt::AlignCenter);
        textLabel->setObjectName(name + u"Text"_qs);
        column->addWidget(textLabel);
        column->addWidget(button, 0, Qt::AlignCenter);
        QWidget *box = partnersBox(body, this);
        box->setObjectName(name);
        return box;
    };
    if (m_loadError) {
        QPushButton *retry = core::makeOutlinedButton(u"重試"_qs, this, u"refresh"_qs);
        retry->setObjectName(u"communityPartnerRetryButton"_qs);
        connect(retry, &QPushButton::clicked, this, &CommunityPartnerManagementPage::reload);
        return panel(u"communityPartnerErrorPanel"_qs, u"error_outline"_qs, kitScheme(this).error, u"載入失敗"_qs,
                     *m_loadError, retry);
    }
    // Reached only without a load error, so this hint really means that the server returned no
    // partners and not that they could not be fetched.
    if (m_partners.isEmpty()) {
        QPushButton *add = core::makeFilledButton(u"新增合作方"_qs, this, u"add"_qs);
        add->setObjectName(u"communityPartnerEmptyAddButton"_qs);
        connect(add, &QPushButton::clicked, this, [this] { openEditor(std::nullopt); });
        return panel(u"communityPartnerEmptyPanel"_qs, u"groups"_qs, kitScheme(this).primary, u"尚未建立合作方"_qs,
                     u"建立 TG 群主合作方後，後端會依群組歸因與訂單規則產生分潤。"_qs, add);
    }
    auto *list = new QWidget;
    list->setObjectName(u"communityPartnerList"_qs);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (const api::CommunityPartnerResponse &partner : std::as_const(m_partners))
        column->addWidget(buildPartnerCard(partner));
    return list;
}

// Builds one partner with its terms and actions. The lambdas below copy what they need from the
// partner, because the reference points into m_partners and that list is replaced on reload.
QWidget *CommunityPartnerManagementPage::buildPartnerCard(const api::CommunityPartnerResponse &partner)
{
    auto *card = new QWidget;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(
        new core::IconDisc(u"groups"_qs, 48, 24, kitScheme(this).primaryContainer, kitScheme(this).onPrimaryContainer));
    const QString title = partner.telegramGroupTitle ? partner.telegramGroupTitle->trimmed() : QString();
    QString name = partner.displayName ? partner.displayName->trimmed() : QString();
    // Falls back in two steps: the group title if there is one, otherwise a name made from the
    // group ID. The ID line below likewise depends on the title: a group "Alpha" with ID 42 reads
    // "Alpha · 42", and without a title the ID stands behind its own caption.
    if (name.isEmpty())
        name = title.isEmpty() ? u"TG 群組 "_qs + partnerIdText(partner.telegramGroupId) : title;
    const QString groupLine = title.isEmpty() ? u"Telegram Group ID: "_qs + partnerIdText(partner.telegramGroupId)
                                              : title + u" · "_qs + partnerIdText(partner.telegramGroupId);
    auto *titles = new QVBoxLayout;
    auto *nameLabel = makePartnerText(name, 1.15, true);
    nameLabel->setObjectName(u"communityPartnerName_"_qs + partnerIdText(partner.id));
    titles->addWidget(nameLabel);
    titles->addWidget(makePartnerText(groupLine, 0.85, false, kitScheme(this).onSurfaceVariant));
    top->addLayout(titles, 1);
    QColor colour;
    const QString label = partnerStatusLabel(partner.status, &colour, this);
    top->addWidget(partnersBadge(label, colour), 0, Qt::AlignTop);
    column->addLayout(top);
    auto *chipsRow = new QWidget;
    auto *flow = new core::FlowLayout(chipsRow, 12, 8, false);
    // Used as the suffix of the object names on this card, so that the same control can be found
    // for a given partner.
    const QString id = partnerIdText(partner.id);
    flow->addWidget(partnersChip(u"percent"_qs, u"分潤"_qs, CommunityPartnerText::rate(partner.commissionRate), this,
                                 u"communityPartnerRate_"_qs + id));
    // partnerIdText() serves here as a general way to print an optional integer, in this case the
    // number of days.
    flow->addWidget(partnersChip(u"calendar_today"_qs, u"延遲"_qs,
                                 partnerIdText(partner.settlementDelayDays) + u" 天"_qs, this,
                                 u"communityPartnerDelay_"_qs + id));
    flow->addWidget(partnersChip(u"account_balance_wallet"_qs, u"幣種"_qs,
                                 CommunityPartnerText::firstNonEmpty({partner.settlementCurrency}), this,
                                 u"communityPartnerCurrency_"_qs + id));
    flow->addWidget(partnersChip(u"person"_qs, u"群主"_qs, partnerIdText(partner.telegramOwnerUserId), this));
    flow->addWidget(partnersChip(u"schedule"_qs, u"更新"_qs, CommunityPartnerText::date(partner.updatedAt), this));
    column->addWidget(chipsRow);
    if (partner.notes && !partner.notes->trimmed().isEmpty())
        column->addWidget(makePartnerText(partner.notes->trimmed(), 0.85, false, kitScheme(this).onSurfaceVariant));
    auto *actions = new QHBoxLayout;
    QPushButton *edit = core::makeOutlinedButton(u"編輯"_qs, card, u"edit"_qs);
    edit->setObjectName(u"communityPartnerEditButton_"_qs + id);
    edit->setEnabled(!m_saving);
    // Passing the partner opens the editor filled in and with the group ID locked; the same method
    // without one creates a partner.
    connect(edit, &QPushButton::clicked, this, [this, partner] { openEditor(partner); });
    QPushButton *evaluate = core::makeOutlinedButton(u"評估"_qs, card, u"insights"_qs);
    evaluate->setObjectName(u"communityPartnerEvaluateButton_"_qs + id);
    evaluate->setEnabled(!m_saving);
    const std::optional<qint64> groupId = partner.telegramGroupId;
    connect(evaluate, &QPushButton::clicked, this, [this, groupId] { openEvaluationDialog(groupId); });
    actions->addWidget(edit);
    actions->addWidget(evaluate);
    actions->addStretch(1);
    // While a status change is running the spinner takes the place of the menu, so no second
    // change can be started from this card. Here too the ID is tested first, to keep an empty
    // marker from matching a partner without one.
    if (partner.id && m_partnerMarker == partner.id) {
        actions->addWidget(new core::ProgressSpinner(24, 3, card));
    } else {
        auto *menuButton = new QToolButton(card);
        menuButton->setObjectName(u"communityPartnerStatusMenu_"_qs + id);
        menuButton->setText(u"狀態"_qs);
        menuButton->setToolTip(core::plainToolTip(u"切換狀態"_qs));
        menuButton->setIcon(core::kitIcon(u"tune"_qs, kitScheme(this).onSurface, 18));
        menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // A click anywhere on the button opens the menu, as the button has no action of its own.
        menuButton->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(menuButton);
        menu->setObjectName(u"communityPartnerStatusEntries_"_qs + id);
        // The three codes are sent to the server as they stand. The current status is offered as
        // well; picking it sends an ordinary update.
        for (const auto &[status, text] : QList<std::pair<QString, QString>>{
                 {u"ACTIVE"_qs, u"啟用"_qs}, {u"PAUSED"_qs, u"暫停"_qs}, {u"DISABLED"_qs, u"停用"_qs}}) {
            QAction *action = menu->addAction(text);
            action->setObjectName(u"communityPartnerStatus_"_qs + status);
            // A plain variable for the lambda to copy, since not every compiler accepts capturing
            // a structured binding.
            const QString value = status;
            connect(action, &QAction::triggered, this, [this, partner, value] { updateStatus(partner, value); });
        }
        menuButton->setMenu(menu);
        actions->addWidget(menuButton);
    }
    column->addLayout(actions);
    QWidget *box = partnersBox(card, this);
    box->setObjectName(u"communityPartnerCard_"_qs + id);
    return box;
}

// Refuses a partner without an ID before anything is launched, as the request addresses the
// partner by it. No question is asked first: choosing a menu entry sends the change.
void CommunityPartnerManagementPage::updateStatus(const api::CommunityPartnerResponse &partner, const QString &status)
{
    if (!partner.id) {
        core::AppToast::error(this, u"此合作方缺少 ID，無法更新狀態"_qs);
        return;
    }
    m_actions.launch(runStatus(*partner.id, status), u"CommunityPartnerManagementPage.updateStatus"_qs);
}

// Both parameters are taken by value, and that has to stay: the first render() replaces the card
// with the menu whose lambda supplied them, so references could be left dangling before the
// request is even built.
QCoro::Task<> CommunityPartnerManagementPage::runStatus(qint64 id, QString status)
{
    // Set before the render, so that the card is already drawn with its spinner while the request
    // runs.
    m_partnerMarker = id;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerResponse>;
    std::function<QCoro::Task<Answer>()> call = [api, id, status] { return api->updateStatus1(id, status); };
    // attempt() turns a failed request into a value that can be tested, so the steps after the
    // await run in both cases and the marker is cleared either way.
    auto changed = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (changed) {
        core::AppToast::success(this, u"合作方狀態已更新"_qs);
        // The marker is still set during this reload, so the menu comes back only together with
        // the new status.
        co_await m_actions.guard(loadSettled());
    } else {
        core::AppToast::error(this, adminFailureText(u"更新合作方狀態失敗: "_qs, changed.failure()));
    }
    m_partnerMarker.reset();
    render();
}

// Allows one dialog at a time for the whole page. The test is also what makes a quick second click
// on the button harmless.
void CommunityPartnerManagementPage::openEditor(std::optional<api::CommunityPartnerResponse> partner)
{
    if (m_dialog)
        return;
    m_actions.launch(runEditor(std::move(partner)), u"CommunityPartnerManagementPage.openEditor"_qs);
}

// Fills the form, shows it and waits for it to close. One form serves both cases: editing starts
// from the partner's values, creating starts from an empty seed, for which the fallbacks 5
// percent, 7 days and USDT apply.
QCoro::Task<> CommunityPartnerManagementPage::runEditor(std::optional<api::CommunityPartnerResponse> partner)
{
    const bool editing = partner.has_value();
    const api::CommunityPartnerResponse seed = partner.value_or(api::CommunityPartnerResponse{});
    const auto idText = [](const std::optional<qint64> &value) { return value ? QString::number(*value) : QString(); };
    PartnerField groupId{u"groupId"_qs, u"Telegram Group ID"_qs, u"必填；建立後不建議修改"_qs,
                         idText(seed.telegramGroupId)};
    // The request carries no partner ID, so the group ID is what tells the server which partner is
    // meant. Letting it be changed while editing would address a different group.
    groupId.readOnly = editing;
    // Adds the prompt for this form; the fields whose rules need no extra arguments take the
    // function directly.
    groupId.validator = [](const QString &text) {
        return partnersRequiredGroupId(text, u"請輸入 Telegram Group ID"_qs);
    };
    PartnerField displayName{u"displayName"_qs, u"顯示名稱"_qs, u"後台辨識用名稱"_qs,
                             seed.displayName.value_or(QString())};
    PartnerField groupTitle{u"groupTitle"_qs, u"TG 群名稱"_qs, QString(), seed.telegramGroupTitle.value_or(QString())};
    PartnerField owner{u"ownerUserId"_qs, u"群主 User ID"_qs, QString(), idText(seed.telegramOwnerUserId)};
    owner.validator = partnersOptionalInteger;
    PartnerField rate{u"commissionRate"_qs, u"分潤比例"_qs, u"%"_qs,
                      seed.commissionRate ? seed.commissionRate->toString() : u"5"_qs};
    rate.validator = partnersCommissionRate;
    PartnerField delay{u"settlementDelayDays"_qs, u"結算延遲天數"_qs, u"天"_qs,
                       seed.settlementDelayDays ? QString::number(*seed.settlementDelayDays) : u"7"_qs};
    // An empty text passes this rule although the field starts with a value, so clearing the field
    // leaves the delay out of the request.
    delay.validator = [](const QString &text) {
        return partnersIntegerWithin(text, 0, 365, u"延遲天數需介於 0 到 365"_qs);
    };
    PartnerField currency{u"settlementCurrency"_qs, u"結算幣種"_qs, QString(),
                          seed.settlementCurrency.value_or(u"USDT"_qs)};
    currency.upperCase = true;
    PartnerField notes{u"notes"_qs, u"備註"_qs, QString(), seed.notes.value_or(QString()), true};
    auto *dialog =
        new PartnerFormDialog(u"communityPartnerEditor"_qs, editing ? u"編輯社群合作方"_qs : u"新增社群合作方"_qs,
                              {groupId, displayName, groupTitle, owner, rate, delay, currency, notes},
                              editing ? u"儲存"_qs : u"建立"_qs, this);
    // Nothing here sets m_dialog back, yet openEditor() relies on it being empty again afterwards.
    // Its type has to clear itself when the dialog is destroyed, as a QPointer does; with a plain
    // pointer no second dialog would open.
    m_dialog = dialog;
    QPointer<CommunityPartnerManagementPage> self(this);
    // A plain lambda that returns the task of sendEditor(), not a coroutine itself. The method
    // keeps its own copies of the page and dialog pointers, so nothing refers to the lambda's
    // captures after the first suspension. The dialog may be captured raw because the lambda is
    // called by that dialog.
    dialog->setSubmit([self, dialog]() -> QCoro::Task<> {
        if (!self)
            return partnersNothingSent();
        return self->sendEditor(dialog);
    });
    // Waits for the dialog to finish. The answer is not used, since a confirmed form has already
    // been sent through the submit function.
    co_await m_actions.guard(core::dialogAccepted(dialog));
    // Deletion is put off to the event loop, so that code of the dialog still on the call stack
    // can return first.
    dialog->deleteLater();
}

// Turns the form into a request and sends it. The field names used here must be the keys given in
// runEditor(). On failure it throws, which tells the dialog that the form was not accepted;
// returning normally means it was.
QCoro::Task<> CommunityPartnerManagementPage::sendEditor(PartnerFormDialog *dialog)
{
    // Read before the first await: the dialog is the caller's.
    api::CommunityPartnerUpsertRequest request;
    // The field's validator already refuses empty and unreadable text, so the 0 is a formal
    // fallback for a request field that is not optional.
    request.telegramGroupId = readAdminInteger(dialog->text(u"groupId"_qs)).value_or(0);
    request.telegramGroupTitle = dialog->optionalText(u"groupTitle"_qs);
    request.displayName = dialog->optionalText(u"displayName"_qs);
    request.telegramOwnerUserId = readAdminInteger(dialog->text(u"ownerUserId"_qs));
    request.commissionRate = partnersNumber(dialog->text(u"commissionRate"_qs)).value_or(api::Number(0));
    request.settlementDelayDays = readAdminInteger(dialog->text(u"settlementDelayDays"_qs));
    request.settlementCurrency = partnersUpper(dialog->text(u"settlementCurrency"_qs));
    request.notes = dialog->optionalText(u"notes"_qs);
    // Disables the add, edit and evaluate buttons through the render that follows. The dialog is
    // not affected by it, because its parent is the page and not the content being replaced.
    m_saving = true;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerResponse>;
    // The request is copied into the callable, so the call does not depend on this function's
    // local variable or on the dialog.
    std::function<QCoro::Task<Answer>()> call = [api, request] { return api->upsertTelegramGroupPartner(request); };
    auto saved = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (!saved) {
        // Has to be undone before the throw, since nothing below it runs; otherwise the page would
        // remain locked after a refused form.
        m_saving = false;
        render();
        // The dialog stays open with what was typed; its line says why.
        throw FormRefusal(saved.failure(), adminFailureText(u"儲存社群合作方失敗: "_qs, saved.failure()));
    }
    core::AppToast::success(this, u"社群合作方已儲存"_qs);
    // m_saving stays set until the reload is over, so no card can be edited from values that the
    // save has just made out of date.
    co_await m_actions.guard(loadSettled());
    m_saving = false;
    render();
}

// Checks the ID here, before the launch, because runApprove() reads it without testing again. Only
// one dialog may be open at a time.
void CommunityPartnerManagementPage::approveApplication(const api::CommunityPartnerApplicationResponse &application)
{
    if (!application.id) {
        core::AppToast::error(this, u"此申請缺少 ID，無法審核"_qs);
        return;
    }
    if (m_dialog)
        return;
    m_actions.launch(runApprove(application), u"CommunityPartnerManagementPage.approveApplication"_qs);
}

// Takes the application by value, since the coroutine outlives the click that started it. The form
// offers the same starting terms as a new partner: 5 percent, 7 days and USDT.
QCoro::Task<> CommunityPartnerManagementPage::runApprove(api::CommunityPartnerApplicationResponse application)
{
    const qint64 id = *application.id;
    PartnerField rate{u"commissionRate"_qs, u"分潤比例"_qs, u"%"_qs, u"5"_qs};
    rate.validator = partnersCommissionRate;
    PartnerField delay{u"settlementDelayDays"_qs, u"結算延遲天數"_qs, u"天"_qs, u"7"_qs};
    delay.validator = [](const QString &text) {
        return partnersIntegerWithin(text, 0, 365, u"延遲天數需介於 0 到 365"_qs);
    };
    PartnerField currency{u"settlementCurrency"_qs, u"結算幣種"_qs, QString(), u"USDT"_qs};
    currency.upperCase = true;
    // No group ID is asked for: the application's ID in the request says which group is meant. The
    // names are filled in from the application and can be corrected before approval.
    auto *dialog = new PartnerFormDialog(
        u"communityApproveDialog"_qs, u"通過群主申請"_qs,
        {{u"displayName"_qs, u"顯示名稱"_qs, QString(), application.displayName.value_or(QString())},
         {u"groupTitle"_qs, u"TG 群名稱"_qs, QString(), application.telegramGroupTitle.value_or(QString())},
         rate,
         delay,
         currency,
         {u"reviewNotes"_qs, u"審核備註"_qs, QString(), QString(), true}},
        u"通過"_qs, this);
    m_dialog = dialog;
    QPointer<CommunityPartnerManagementPage> self(this);
    // The ID travels with the lambda, as the dialog knows nothing about the application it belongs
    // to.
    dialog->setSubmit([self, dialog, id]() -> QCoro::Task<> {
        if (!self)
            return partnersNothingSent();
        return self->sendApproval(dialog, id);
    });
    co_await m_actions.guard(core::dialogAccepted(dialog));
    dialog->deleteLater();
}

// Sends the terms for the application with this ID. It is the same pattern as sendEditor(), but
// with m_applicationMarker in place of m_saving, so that only this application's buttons are
// disabled and the rest of the page stays usable.
QCoro::Task<> CommunityPartnerManagementPage::sendApproval(PartnerFormDialog *dialog, qint64 id)
{
    // Read before the first await: the dialog is the caller's.
    api::CommunityPartnerApplicationApproveRequest request;
    request.telegramGroupTitle = dialog->optionalText(u"groupTitle"_qs);
    request.displayName = dialog->optionalText(u"displayName"_qs);
    request.commissionRate = partnersNumber(dialog->text(u"commissionRate"_qs)).value_or(api::Number(0));
    request.settlementDelayDays = readAdminInteger(dialog->text(u"settlementDelayDays"_qs));
    request.settlementCurrency = partnersUpper(dialog->text(u"settlementCurrency"_qs));
    request.reviewNotes = dialog->optionalText(u"reviewNotes"_qs);
    m_applicationMarker = id;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerApplicationResponse>;
    std::function<QCoro::Task<Answer>()> call = [api, id, request] { return api->approveApplication(id, request); };
    auto approved = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (!approved) {
        // The marker is cleared and drawn before throwing, so the buttons on the card work again
        // if the admin closes the dialog instead of retrying.
        m_applicationMarker.reset();
        render();
        // The dialog stays open with what was typed; its line says why.
        throw FormRefusal(approved.failure(), adminFailureText(u"通過申請失敗: "_qs, approved.failure()));
    }
    core::AppToast::success(this, u"申請已通過"_qs);
    // An approval changes more than the application, as the section's text says that a partner is
    // created or updated; the reload brings both lists up to date.
    co_await m_actions.guard(loadSettled());
    m_applicationMarker.reset();
    render();
}

// The same checks as for an approval, but only the ID is passed on, since the form shows nothing
// else of the application.
void CommunityPartnerManagementPage::rejectApplication(const api::CommunityPartnerApplicationResponse &application)
{
    if (!application.id) {
        core::AppToast::error(this, u"此申請缺少 ID，無法審核"_qs);
        return;
    }
    if (m_dialog)
        return;
    m_actions.launch(runReject(*application.id), u"CommunityPartnerManagementPage.rejectApplication"_qs);
}

QCoro::Task<> CommunityPartnerManagementPage::runReject(qint64 id)
{
    PartnerField reason{u"reason"_qs, u"拒絕原因"_qs, QString(), QString(), true};
    // The return type has to be written out, because the two branches return a string and
    // std::nullopt, from which no common type can be deduced. Blanks alone do not count as a
    // reason.
    reason.validator = [](const QString &text) -> std::optional<QString> {
        if (text.trimmed().isEmpty())
            return u"請輸入拒絕原因"_qs;
        return std::nullopt;
    };
    auto *dialog = new PartnerFormDialog(u"communityRejectDialog"_qs, u"拒絕群主申請"_qs, {reason}, u"拒絕"_qs, this);
    m_dialog = dialog;
    QPointer<CommunityPartnerManagementPage> self(this);
    dialog->setSubmit([self, dialog, id]() -> QCoro::Task<> {
        if (!self)
            return partnersNothingSent();
        return self->sendRejection(dialog, id);
    });
    co_await m_actions.guard(core::dialogAccepted(dialog));
    dialog->deleteLater();
}

// Sends the rejection and, on failure, hands the reason back to the open form, following the same
// steps as sendApproval().
QCoro::Task<> CommunityPartnerManagementPage::sendRejection(PartnerFormDialog *dialog, qint64 id)
{
    // Read before the first await: the dialog is the caller's.
    api::CommunityPartnerApplicationRejectRequest request;
    // The reason is stored as the review notes, which is why it later appears on the application's
    // card under that heading.
    request.reviewNotes = dialog->text(u"reason"_qs).trimmed();
    m_applicationMarker = id;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerApplicationResponse>;
    std::function<QCoro::Task<Answer>()> call = [api, id, request] { return api->rejectApplication(id, request); };
    auto rejected = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (!rejected) {
        m_applicationMarker.reset();
        render();
        // The dialog stays open with what was typed; its line says why.
        throw FormRefusal(rejected.failure(), adminFailureText(u"拒絕申請失敗: "_qs, rejected.failure()));
    }
    core::AppToast::success(this, u"申請已拒絕"_qs);
    co_await m_actions.guard(loadSettled());
    m_applicationMarker.reset();
    render();
}

// Also does nothing while m_saving is set, in addition to the one-dialog rule, so a click cannot
// start a new invitation while another form is still being sent.
void CommunityPartnerManagementPage::openInvitationDialog()
{
    if (m_dialog || m_saving)
        return;
    m_actions.launch(runInvite(), u"CommunityPartnerManagementPage.openInvitationDialog"_qs);
}

// Asks whom the invitation is for. The group ID is the only field that must be filled in; the
// other rules accept an empty text.
QCoro::Task<> CommunityPartnerManagementPage::runInvite()
{
    PartnerField groupId{u"groupId"_qs, u"Telegram Group ID"_qs, u"必填，可填 -100 開頭的群組 ID"_qs};
    groupId.validator = [](const QString &text) { return partnersRequiredGroupId(text, u"請輸入必填整數"_qs); };
    PartnerField ownerId{u"expectedOwnerId"_qs, u"預期群主 Telegram ID"_qs};
    ownerId.validator = partnersOptionalInteger;
    PartnerField days{u"expiresInDays"_qs, u"有效天數"_qs, u"天"_qs, u"30"_qs};
    // The range starts at 1, unlike the settlement delay, which may be 0. Clearing the field is
    // accepted and leaves the duration out of the request.
    days.validator = [](const QString &text) { return partnersIntegerWithin(text, 1, 365, u"需介於 1 到 365 天"_qs); };
    auto *dialog = new PartnerFormDialog(u"communityInvitationDialog"_qs, u"建立群主邀請"_qs,
                                         {groupId,
                                          {u"groupTitle"_qs, u"TG 群名稱"_qs},
                                          ownerId,
                                          {u"expectedOwnerUsername"_qs, u"預期群主 username"_qs},
                                          {u"displayName"_qs, u"顯示名稱"_qs},
                                          days,
                                          {u"notes"_qs, u"備註"_qs, QString(), QString(), true}},
                                         u"建立並複製"_qs, this);
    m_dialog = dialog;
    QPointer<CommunityPartnerManagementPage> self(this);
    dialog->setSubmit([self, dialog]() -> QCoro::Task<> {
        if (!self)
            return partnersNothingSent();
        return self->sendInvitation(dialog);
    });
    co_await m_actions.guard(core::dialogAccepted(dialog));
    dialog->deleteLater();
}

// Creates the invitation and delivers its link. The order after a success matters: the answer is
// kept in m_created first, then the link is copied, and only then are the lists reloaded, whose
// first render already shows the link.
QCoro::Task<> CommunityPartnerManagementPage::sendInvitation(PartnerFormDialog *dialog)
{
    // Read before the first await: the dialog is the caller's.
    api::CommunityPartnerInvitationCreateRequest request;
    request.telegramGroupId = readAdminInteger(dialog->text(u"groupId"_qs)).value_or(0);
    request.telegramGroupTitle = core::parseStringOrNull(dialog->text(u"groupTitle"_qs));
    request.expectedOwnerTelegramUserId = readAdminInteger(dialog->text(u"expectedOwnerId"_qs));
    request.expectedOwnerUsername = core::parseStringOrNull(dialog->text(u"expectedOwnerUsername"_qs));
    request.displayName = core::parseStringOrNull(dialog->text(u"displayName"_qs));
    request.expiresInDays = readAdminInteger(dialog->text(u"expiresInDays"_qs));
    request.notes = core::parseStringOrNull(dialog->text(u"notes"_qs));
    m_saving = true;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerInvitationResponse>;
    std::function<QCoro::Task<Answer>()> call = [api, request] { return api->createInvitation(request); };
    auto created = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (!created) {
        m_saving = false;
        render();
        // The dialog stays open with what was typed; its line says why.
        throw FormRefusal(created.failure(), adminFailureText(u"建立群主邀請失敗: "_qs, created.failure()));
    }
    // The answer may be empty although the request succeeded. m_created is then empty too, which
    // removes an earlier link from the page.
    m_created = *created;
    const QString link = m_created && m_created->inviteLink ? m_created->inviteLink->trimmed() : QString();
    if (!link.isEmpty()) {
        // The link is given only once: it goes straight to the clipboard and is never logged.
        QGuiApplication::clipboard()->setText(link);
        core::AppToast::success(this, u"邀請連結已建立並複製"_qs);
    } else {
        // Without a link nothing is copied, and the message must not claim that it was; the
        // clipboard keeps its contents.
        core::AppToast::success(this, u"邀請已建立"_qs);
    }
    co_await m_actions.guard(loadSettled());
    m_saving = false;
    render();
}

// Sends the cancellation without asking first. An invitation without an ID cannot be addressed and
// is answered with a message instead.
void CommunityPartnerManagementPage::cancelInvitation(const api::CommunityPartnerInvitationResponse &invitation)
{
    if (!invitation.id) {
        core::AppToast::error(this, u"此邀請缺少 ID，無法取消"_qs);
        return;
    }
    m_actions.launch(runCancelInvitation(*invitation.id), u"CommunityPartnerManagementPage.cancelInvitation"_qs);
}

// Follows the same course as runStatus(): mark, render, send, then reload on success or report on
// failure, and clear the marker in both cases.
QCoro::Task<> CommunityPartnerManagementPage::runCancelInvitation(qint64 id)
{
    m_invitationMarker = id;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerInvitationResponse>;
    std::function<QCoro::Task<Answer>()> call = [api, id] { return api->cancelInvitation(id); };
    auto cancelled = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (cancelled) {
        core::AppToast::success(this, u"邀請已取消"_qs);
        // Waits for the new list with the marker still set, so the cancel button does not become
        // active again on an invitation that has just been cancelled.
        co_await m_actions.guard(loadSettled());
    } else {
        core::AppToast::error(this, adminFailureText(u"取消邀請失敗: "_qs, cancelled.failure()));
    }
    m_invitationMarker.reset();
    render();
}

// Opened with a group ID from an evaluation or partner card, or without one from the section's own
// button.
void CommunityPartnerManagementPage::openEvaluationDialog(std::optional<qint64> groupId)
{
    if (m_dialog || m_saving)
        return;
    m_actions.launch(runEvaluation(groupId), u"CommunityPartnerManagementPage.openEvaluationDialog"_qs);
}

// Builds the form mostly from a table. A group ID passed in is only a starting value: unlike in
// the partner editor the field stays editable.
QCoro::Task<> CommunityPartnerManagementPage::runEvaluation(std::optional<qint64> groupId)
{
    PartnerField id{u"groupId"_qs, u"Telegram Group ID"_qs, QString(), groupId ? QString::number(*groupId) : QString()};
    id.validator = [](const QString &text) { return partnersRequiredGroupId(text, u"請輸入必填整數"_qs); };
    PartnerField members{u"memberCount"_qs, u"成員數"_qs};
    members.validator = partnersOptionalInteger;
    PartnerField active{u"dailyActiveEstimate"_qs, u"日活估算"_qs};
    active.validator = partnersOptionalInteger;
    // The order of this list is the order given to the form; the table's fields are appended after
    // these four and the notes come last.
    QList<PartnerField> fields{id, {u"topic"_qs, u"主題"_qs}, members, active};
    // The scores and rates, in the order the request carries them; only the average order value may pass 100.
    const QList<std::tuple<QString, QString, QString>> scores{
        {u"topicMatchScore"_qs, u"主題匹配"_qs, u"70"_qs},   {u"ownerTrustScore"_qs, u"群主信任"_qs, u"70"_qs},
        {u"spamRiskScore"_qs, u"垃圾風險"_qs, u"20"_qs},     {u"fakeMemberRiskScore"_qs, u"假成員風險"_qs, u"20"_qs},
        {u"mismatchRiskScore"_qs, u"錯配風險"_qs, u"20"_qs}, {u"commissionRate"_qs, u"佣金率%"_qs, u"5"_qs},
        {u"expectedAov"_qs, u"客單價"_qs, u"25"_qs},         {u"clickRate"_qs, u"點擊率%"_qs, u"3"_qs},
        {u"registrationRate"_qs, u"註冊率%"_qs, u"20"_qs},   {u"firstOrderRate"_qs, u"首單率%"_qs, u"25"_qs},
        {u"completionRate"_qs, u"完成率%"_qs, u"90"_qs},
    };
    // Each row gives the key, the label and the starting value. The key is read again by name in
    // sendEvaluation(), so a new row also needs a line there or its input is not sent.
    for (const auto &[key, label, initial] : scores) {
        PartnerField field{key, label, QString(), initial};
        // Picks the rule by key: 250 is accepted as an average order value but refused as, say, a
        // click rate. The flag is captured by value because it ends with this pass of the loop
        // while the validator lives on in the field.
        const bool nonNegative = key == u"expectedAov";
        field.validator = [nonNegative](const QString &text) { return partnersScore(text, nonNegative); };
        fields.append(field);
    }
    fields.append({u"notes"_qs, u"備註"_qs, QString(), QString(), true});
    auto *dialog =
        new PartnerFormDialog(u"communityEvaluationDialog"_qs, u"群期望量評估"_qs, fields, u"送出評估"_qs, this);
    m_dialog = dialog;
    QPointer<CommunityPartnerManagementPage> self(this);
    dialog->setSubmit([self, dialog]() -> QCoro::Task<> {
        if (!self)
            return partnersNothingSent();
        return self->sendEvaluation(dialog);
    });
    co_await m_actions.guard(core::dialogAccepted(dialog));
    dialog->deleteLater();
}

// Copies the form into the request and sends it. What the user leaves empty passes the validators,
// apart from the group ID, so most of the assumptions are optional for the server to deal with.
QCoro::Task<> CommunityPartnerManagementPage::sendEvaluation(PartnerFormDialog *dialog)
{
    // Read before the first await: the dialog is the caller's.
    api::CommunityPartnerGroupEvaluationRequest request;
    request.telegramGroupId = readAdminInteger(dialog->text(u"groupId"_qs)).value_or(0);
    request.memberCount = readAdminInteger(dialog->text(u"memberCount"_qs));
    request.dailyActiveEstimate = readAdminInteger(dialog->text(u"dailyActiveEstimate"_qs));
    request.topic = core::parseStringOrNull(dialog->text(u"topic"_qs));
    request.notes = core::parseStringOrNull(dialog->text(u"notes"_qs));
    // No fallback is given for these numbers, in contrast to the commission rate of a partner: an
    // empty score stays unset and is not sent as 0, which would be a judgement of its own.
    request.topicMatchScore = partnersNumber(dialog->text(u"topicMatchScore"_qs));
    request.ownerTrustScore = partnersNumber(dialog->text(u"ownerTrustScore"_qs));
    request.spamRiskScore = partnersNumber(dialog->text(u"spamRiskScore"_qs));
    request.fakeMemberRiskScore = partnersNumber(dialog->text(u"fakeMemberRiskScore"_qs));
    request.mismatchRiskScore = partnersNumber(dialog->text(u"mismatchRiskScore"_qs));
    request.commissionRate = partnersNumber(dialog->text(u"commissionRate"_qs));
    request.expectedAov = partnersNumber(dialog->text(u"expectedAov"_qs));
    request.clickRate = partnersNumber(dialog->text(u"clickRate"_qs));
    request.registrationRate = partnersNumber(dialog->text(u"registrationRate"_qs));
    request.firstOrderRate = partnersNumber(dialog->text(u"firstOrderRate"_qs));
    request.completionRate = partnersNumber(dialog->text(u"completionRate"_qs));
    // Set here and not asked for, since everything sent from this form was typed in by an admin.
    request.evaluationSource = api::CommunityPartnerGroupEvaluationRequestEvaluationSourceEnum::MANUAL_INPUT;
    m_saving = true;
    render();
    api::CommunityPartnerAdminApi *api = &m_api;
    using Answer = std::optional<api::CommunityPartnerGroupEvaluationResponse>;
    std::function<QCoro::Task<Answer>()> call = [api, request] { return api->evaluateGroupPotential(request); };
    auto sent = co_await m_actions.guard(core::attempt(partnersWrapped<Answer>(std::move(call))));
    if (!sent) {
        // Unlocks the page before the refusal is thrown, so that the buttons are usable again
        // whether the admin corrects the form or closes it.
        m_saving = false;
        render();
        // The dialog stays open with what was typed; its line says why.
        throw FormRefusal(sent.failure(), adminFailureText(u"更新群期望量評估失敗: "_qs, sent.failure()));
    }
    core::AppToast::success(this, u"群期望量評估已更新"_qs);
    // Reloads under m_saving, so the update and evaluate buttons return together with the newly
    // calculated figures.
    co_await m_actions.guard(loadSettled());
    m_saving = false;
    render();
}

} // namespace porlu::features::admin

#include "moc_community_partner_management_page.cpp"
