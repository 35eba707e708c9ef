/*
 * Builds the form for reporting a return shipment and sends it to the orders API. The constructor
 * stacks an info card, the form and the submit button; the fields are read back when the button is
 * clicked. A carrier choice goes through selectCompany, which keeps m_selected, the combo box and
 * the free-text name field in step. submitShippingInfo checks the input and launches runSubmit in
 * m_actions; that coroutine shows the error and leaves the form filled, or shows a success toast
 * and pops the route. m_submitting spans the request, so a second one can't start meanwhile.
 */
#include "features/orders/presentation/return_shipping_page.h"
#include "features/orders/presentation/widgets/after_sales/logged_write.h"
#include "features/orders/presentation/widgets/evidence_images.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/model/return_shipping_param.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace porlu::features::orders {

using namespace core;

// Matches the code exactly, case included, and asks the catalogue on each call instead of storing
// the text. The branches mirror the list in all(): a code added there without a branch here would
// show up raw in the form. So "hct" gives shippingCompanyHCT(), while "HCT" would come back as
// "HCT".
QString ReturnShippingCompanyOption::label() const
{
    const auto &l = l10n::catalogue();
    if (m_code == u"black_cat")
        return l.shippingCompanyBlackCat();
    if (m_code == u"hct")
        return l.shippingCompanyHCT();
    if (m_code == u"t_join")
        return l.shippingCompanyTJoin();
    if (m_code == u"kerry_tj")
        return l.shippingCompanyKerry();
    if (m_code == u"sf_express")
        return l.shippingCompanySFExpress();
    if (m_code == u"chunghwa_post")
        return l.shippingCompanyChunghwaPost();
    if (m_code == u"family_mart")
        return l.familyMart();
    if (m_code == u"seven_eleven")
        return l.sevenEleven();
    if (m_code == u"hilife")
        return l.hilife();
    if (m_code == u"ok_mart")
        return l.okMart();
    if (m_code == u"pelican")
        return l.shippingCompanyHomeDeliveryExpress();
    if (m_code == u"taiwan_delivery")
        return l.shippingCompanyTaiwanHomeDelivery();
    if (m_code == u"other")
        return l.other();
    return m_code;
}

// Built once, on the first call; later calls return the same object. References into it stay
// valid, and an index means the same option everywhere, which the form relies on when it uses a
// combo box row as an index here.
const QList<ReturnShippingCompanyOption> &ReturnShippingCompanyOption::all()
{
    static const QList<ReturnShippingCompanyOption> options = [] {
        QList<ReturnShippingCompanyOption> list;
        // This order is the row order of the combo box: "black_cat" is index 0 and "other" is
        // index 12.
        for (const char16_t *code :
             {u"black_cat", u"hct", u"t_join", u"kerry_tj", u"sf_express", u"chunghwa_post", u"family_mart",
              u"seven_eleven", u"hilife", u"ok_mart", u"pelican", u"taiwan_delivery", u"other"})
            list.append(ReturnShippingCompanyOption(QString::fromUtf16(code)));
        return list;
    }();
    return options;
}

// m_selected takes the first option before any widget exists, because buildShippingForm reads it
// to decide whether the name field starts visible.
ReturnShippingPage::ReturnShippingPage(AppRouter &router, ReturnShippingPageServices services, QString orderId,
                                       QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_services(services)
    , m_orderId(std::move(orderId))
    , m_log(LoggerConfig::getLogger(u"ReturnShippingPage"_qs))
    , m_selected(ReturnShippingCompanyOption::all().first())
{
    setObjectName(u"returnShippingPage"_qs);
    m_log.info(u"Return shipping page initialization: "_qs + m_orderId);
    // The back handler holds a guarded pointer, so a press after the router is gone does nothing.
    QPointer<AppRouter> routerRef(&m_router);
    QVBoxLayout *column = afterSalesFrame(this, l10n::catalogue().returnShippingPageTitle(m_orderId), [routerRef] {
        if (routerRef)
            routerRef->pop();
    });
    column->addWidget(buildInfoCard());
    column->addWidget(buildShippingForm());
    column->addWidget(buildSubmitButton());
    column->addStretch(1);
}

QWidget *ReturnShippingPage::buildInfoCard()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new IconLabel(u"info_outline"_qs, 20, scheme.primary, content));
    heading->addWidget(makePlainLabel(l.returnShippingInfoTitle(), UIText::headingSmall(this), content), 1);
    layout->addLayout(heading);
    QLabel *description = makePlainLabel(l.returnShippingInfoDescription(), UIText::bodyMedium(this), content);
    description->setWordWrap(true);
    layout->addWidget(description);
    // A theme may leave its tertiary colour unset; the hint then takes the secondary one.
    const QColor accent = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    QLabel *hint = makePlainLabel(l.returnShippingInfoAccuracyHint(),
                                  themeTextStyle(this, TextStyle::bodySmall, std::nullopt, accent), content);
    hint->setObjectName(u"returnShippingAccuracyHint"_qs);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *card = new FrontstageCard(content);
    card->setObjectName(u"returnShippingInfoCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

// Creates the input widgets that selectCompany and submitShippingInfo use without null checks, so
// it has to run before either can be called.
QWidget *ReturnShippingPage::buildShippingForm()
{
    const auto &l = l10n::catalogue();
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(afterSalesSectionTitle(l.logisticsInfo(), this));

    layout->addWidget(makePlainLabel(l.returnCarrierRequiredLabel(), UIText::bodySmall(this), content));
    m_carrier = new QComboBox(content);
    m_carrier->setObjectName(u"returnCarrierField"_qs);
    m_carrier->setAccessibleName(l.returnCarrierRequiredLabel());
    m_carrier->setMinimumHeight(44);
    // Rows must be added in the order of all(), since selectCompany goes by the row number and not
    // by the code kept as item data.
    for (const ReturnShippingCompanyOption &option : ReturnShippingCompanyOption::all())
        m_carrier->addItem(option.label(), option.code());
    // Set before the signal is connected: selectCompany uses m_carrierName, which is still null at
    // this point.
    m_carrier->setCurrentIndex(0);
    connect(m_carrier, &QComboBox::currentIndexChanged, this, &ReturnShippingPage::selectCompany);
    layout->addWidget(m_carrier);

    AppTextField::Options name;
    name.label = l.returnCarrierNameRequiredLabel();
    name.hint = l.returnCarrierNameHint();
    name.prefixIcon = AppTextField::prefixIcon(u"business"_qs, this);
    m_carrierName = new AppTextField(name, content);
    m_carrierName->setObjectName(u"returnCarrierNameField"_qs);
    // Hidden at first, as the first option is not "other"; selectCompany switches it from then on.
    m_carrierName->setVisible(m_selected.isOther());
    layout->addWidget(m_carrierName);

    AppTextField::Options tracking;
    tracking.label = l.returnTrackingNumberRequiredLabel();
    tracking.hint = l.returnTrackingNumberHint();
    tracking.prefixIcon = AppTextField::prefixIcon(u"local_shipping"_qs, this);
    m_trackingNumber = new AppTextField(tracking, content);
    m_trackingNumber->setObjectName(u"returnTrackingNumberField"_qs);
    layout->addWidget(m_trackingNumber);

    AppTextField::Options note;
    note.label = l.returnShippingNoteOptionalLabel();
    note.hint = l.returnShippingNoteHint();
    note.prefixIcon = AppTextField::prefixIcon(u"note"_qs, this);
    note.keyboardType = KeyboardType::multiline;
    note.maxLines = 3;
    m_note = new AppTextField(note, content);
    m_note->setObjectName(u"returnShippingNoteField"_qs);
    layout->addWidget(m_note);

    auto *card = new FrontstageCard(content);
    card->setObjectName(u"returnShippingFormCard"_qs);
    card->setPadding(QMargins(16, 16, 16, 16));
    return card;
}

QWidget *ReturnShippingPage::buildSubmitButton()
{
    m_submit = new AfterSalesSubmitButton(l10n::catalogue().submitReturnShippingInfo(), true, this);
    m_submit->setObjectName(u"returnShippingSubmitButton"_qs);
    connect(m_submit, &AfterSalesSubmitButton::clicked, this, &ReturnShippingPage::submitShippingInfo);
    return m_submit;
}

// Serves the combo box signal and direct calls alike. An index outside 0 to 12, such as the -1 of
// a box with no current row, selects the first option.
void ReturnShippingPage::selectCompany(int index)
{
    const QList<ReturnShippingCompanyOption> &options = ReturnShippingCompanyOption::all();
    m_selected = index >= 0 && index < options.size() ? options[index] : options.first();
    // After a direct call or a fallback the box can stand on another row than m_selected. It is
    // moved with its signals blocked, or the change would enter this method again. With index -1,
    // for example, the box goes back to row 0.
    if (m_carrier->currentIndex() != options.indexOf(m_selected)) {
        const QSignalBlocker block(m_carrier);
        m_carrier->setCurrentIndex(int(options.indexOf(m_selected)));
    }
    // A name typed for "other" is dropped once a listed carrier is chosen, so going back to
    // "other" starts with an empty field.
    if (!m_selected.isOther())
        m_carrierName->setText(QString());
    m_carrierName->setVisible(m_selected.isOther());
}

// Keeps the flag and the button's busy look together; changing one without the other would show a
// state that submitShippingInfo doesn't act on.
void ReturnShippingPage::setSubmitting(bool submitting)
{
    m_submitting = submitting;
    m_submit->setBusy(submitting);
}

void ReturnShippingPage::submitShippingInfo()
{
    // Guards direct calls as well as clicks, whatever the button itself lets through.
    if (m_submitting)
        return;
    const auto &l = l10n::catalogue();
    const QString trackingNumber = m_trackingNumber->text().trimmed();
    // The check sees trimmed text, so a number of three spaces counts as missing. Nothing has been
    // locked yet, and the form stays usable after the warning.
    if (trackingNumber.isEmpty()) {
        AppToast::warning(this, l.returnTrackingNumberRequired());
        return;
    }
    const QString typedName = m_carrierName->text().trimmed();
    if (m_selected.isOther() && typedName.isEmpty()) {
        AppToast::warning(this, l.returnCarrierNameHint());
        return;
    }
    // Set before the launch, so that a second click finds the flag already raised.
    setSubmitting(true);
    m_log.info(u"Submitting return shipping info for order: "_qs + m_orderId);
    const QString company = m_selected.isOther() ? typedName : m_selected.label();
    const QString note = m_note->text().trimmed();
    // A blank note is sent as no value, not as an empty string.
    m_actions.launch(runSubmit(trackingNumber, company, note.isEmpty() ? std::nullopt : std::optional<QString>(note)),
                     u"ReturnShippingPage.submit"_qs);
}

// The parameters are taken by value because the coroutine outlives submitShippingInfo, whose
// locals are gone when it resumes.
QCoro::Task<> ReturnShippingPage::runSubmit(QString trackingNumber, QString company, std::optional<QString> remark)
{
    QPointer<AppRouter> router(&m_router);
    api::ReturnShippingParam param;
    param.trackingNumber = std::move(trackingNumber);
    param.shippingCompany = std::move(company);
    param.remark = std::move(remark);
    auto sent =
        co_await m_actions.guard(loggedWrite(m_services.orders.updateReturnShipping(m_orderId, std::move(param)), m_log,
                                             u"Failed to submit shipping info"_qs));
    // Unlocks the form on both outcomes, before the failure branch returns, so the buyer can
    // correct the input and send again.
    setSubmitting(false);
    if (!sent) {
        ErrorDisplayHelper::showError(this, sent.failure(), l10n::catalogue().returnShippingUpdateFailed());
        co_return;
    }
    AppToast::success(this, l10n::catalogue().returnShippingInfoUpdated());
    if (router)
        router->pop();
}

} // namespace porlu::features::orders

#include "moc_return_shipping_page.cpp"
