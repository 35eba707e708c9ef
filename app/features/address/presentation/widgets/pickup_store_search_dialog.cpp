/*
 * Lets the user find a convenience store of one chain by store code, or by keyword, city and
 * district, and closes with the tapped store in m_chosen. startSearch collects the form into a
 * parameter object and launches runSearch, which stores either m_results or m_error. showState
 * then picks one of four stacked pages through resultsState and rebuilds the result cards from
 * m_results. The city and district boxes write to m_city and m_district, which are read only when
 * a search starts. Starting a search replaces the one still running, so a late answer cannot
 * overwrite a newer one.
 */
#include "features/address/presentation/widgets/pickup_store_search_dialog.h"

#include "core/async/attempt.h"
#include "core/async/detached_task.h"
#include "core/services/taiwan_address_data.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/skeleton_loading.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/error_display_helper.h"
#include "core/utils/logger_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include "porlu/api/api/pickup_stores_api.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::features::address {

using namespace core;

using api::PickupStore;
using api::PickupStoreSearchParam;
using api::PickupStoreSearchParamStoreTypeEnum;
using ServiceType = api::UserAddressServiceTypeEnum;

namespace {

// Stack indices for m_resultsArea. The order must match the addWidget calls in the constructor:
// placeholders, error, scroll area, prompt.
enum PickupDialogPage {
    kSearchingPage,
    kErrorPage,
    kResultsPage,
    kPromptPage
};

Logger &dialogLogger()
{
    return LoggerConfig::getLogger(u"PickupStoreSearchDialog"_qs);
}

// The context widget serves twice, as the source of the theme and as the label's parent, so it
// should be the form that will show the label.
QLabel *fieldLabel(const QString &text, QWidget *context)
{
    return makePlainLabel(
        text, themeTextStyle(context, TextStyle::bodySmall, std::nullopt, kitScheme(context).onSurfaceVariant),
        context);
}

} // namespace

// Feeds the dialog title. A service type outside the four chains gets the generic convenience
// store name, so the title is never left without one.
QString PickupStoreSearchDialog::chainName(ServiceType serviceType)
{
    const auto &l = l10n::catalogue();
    switch (serviceType.value()) {
    case ServiceType::SEVEN_ELEVEN: return u"7-ELEVEN"_qs;
    case ServiceType::FAMILY_MART: return l.pickupStoreSearchFamilyMart();
    case ServiceType::HILIFE: return l.pickupStoreSearchHiLife();
    case ServiceType::OK_MART: return l.pickupStoreSearchOkMart();
    default: return l.pickupStoreConvenienceStore();
    }
}

// buildForm has to run before showState, which uses the search button and its children, and the
// results area must be complete as well because showState empties m_cardsColumn and switches the
// stack. No search starts here, so the dialog opens on the prompt page.
PickupStoreSearchDialog::PickupStoreSearchDialog(api::PickupStoresApi &api, ServiceType serviceType, QWidget *parent)
    : QDialog(parent)
    , m_api(api)
    , m_serviceType(serviceType)
{
    setObjectName(u"pickupStoreSearchDialog"_qs);
    setModal(true);
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    setWindowTitle(l.pickupStoreSearchTitle(chainName(serviceType)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto *header = new QHBoxLayout();
    m_title = makePlainLabel(windowTitle(), themeTextStyle(this, TextStyle::titleLarge), this);
    m_title->setObjectName(u"pickupStoreSearchTitle"_qs);
    header->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"closePickupStoreSearch"_qs);
    m_close->setIcon(kitIcon(u"close"_qs, scheme.onSurface, 24));
    m_close->setAutoRaise(true);
    m_close->setToolTip(core::plainToolTip(l.close()));
    m_close->setAccessibleName(l.closePickupStoreSearch());
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(m_close);
    column->addLayout(header);
    column->addWidget(buildForm());

    m_resultsArea = new QStackedWidget(this);
    m_resultsArea->setObjectName(u"pickupStoreResultsArea"_qs);

    auto *searching = new QWidget(m_resultsArea);
    searching->setObjectName(u"pickupStoreSearchingPlaceholder"_qs);
    auto *placeholders = new QVBoxLayout(searching);
    placeholders->setContentsMargins(0, 0, 0, 0);
    placeholders->setSpacing(8);
    for (int i = 0; i < 4; ++i) {
        auto *row = new QWidget(searching);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(16, 12, 16, 12);
        rowLayout->setSpacing(12);
        rowLayout->addWidget(new SkeletonLoading(40, 40, 8, {}, row));
        auto *lines = new QVBoxLayout();
        lines->setSpacing(6);
        lines->addWidget(new SkeletonLoading(160, 16, 4, {}, row));
        lines->addWidget(new SkeletonLoading(220, 12, 4, {}, row));
        lines->addWidget(new SkeletonLoading(260, 12, 4, {}, row));
        rowLayout->addLayout(lines, 1);
        placeholders->addWidget(new FrontstageCard(row, searching));
    }
    placeholders->addStretch(1);
    m_resultsArea->addWidget(searching);

    auto *error = new QWidget(m_resultsArea);
    auto *errorColumn = new QVBoxLayout(error);
    errorColumn->addStretch(1);
    errorColumn->addWidget(new IconLabel(u"error_outline"_qs, 48, scheme.error, error), 0, Qt::AlignHCenter);
    m_errorLabel =
        makePlainLabel(QString(), themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, scheme.error), error);
    m_errorLabel->setObjectName(u"pickupStoreSearchError"_qs);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setWordWrap(true);
    errorColumn->addWidget(m_errorLabel);
    errorColumn->addStretch(1);
    m_resultsArea->addWidget(error);

    auto *scroll = new QScrollArea(m_resultsArea);
    scroll->setObjectName(u"pickupStoreResults"_qs);
    // The inner widget follows the width of the viewport, so long store addresses wrap at the edge
    // of the dialog and need no sideways scrolling.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *cards = new QWidget(scroll);
    // The layout is installed on the widget before setWidget is called below. Qt requires this
    // order; with a layout added afterwards the content would stay invisible.
    m_cardsColumn = new QVBoxLayout(cards);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(8);
    scroll->viewport()->setAutoFillBackground(false);
    cards->setAutoFillBackground(false);
    scroll->setStyleSheet(u"QScrollArea { background: transparent; }"_qs);
    scroll->setWidget(cards);
    m_resultsArea->addWidget(scroll);

    auto *prompt = new QWidget(m_resultsArea);
    auto *promptColumn = new QVBoxLayout(prompt);
    const QColor muted = withOpacity(scheme.onSurface, 0.6);
    promptColumn->addStretch(1);
    promptColumn->addWidget(new IconLabel(u"store"_qs, 48, muted, prompt), 0, Qt::AlignHCenter);
    auto *promptText = makePlainLabel(l.pickupStoreEnterSearchCriteria(),
                                      themeTextStyle(this, TextStyle::bodyMedium, std::nullopt, muted), prompt);
    promptText->setObjectName(u"pickupStoreSearchPrompt"_qs);
    promptText->setAlignment(Qt::AlignCenter);
    promptColumn->addWidget(promptText);
    promptColumn->addStretch(1);
    m_resultsArea->addWidget(prompt);
    column->addWidget(m_resultsArea, 1);

    // Multiplying before dividing keeps the integer arithmetic useful: a window of 1000 by 800
    // gives 900 by 640, whereas 9 / 10 alone would be 0. Without a parent the size is left to the
    // layout.
    if (parent)
        resize(parent->window()->width() * 9 / 10, parent->window()->height() * 8 / 10);
    showState();
}

PickupStoreSearchDialog::~PickupStoreSearchDialog() = default;

// Measures the parent window again, since it may have changed size between construction and
// showing. It runs on every show, so a size the user dragged the dialog to does not survive hiding
// and showing it again.
void PickupStoreSearchDialog::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget())
        resize(owner->window()->width() * 9 / 10, owner->window()->height() * 8 / 10);
    QDialog::showEvent(event);
}

// Builds a text field with its own clear button, which is visible only while there is text and
// starts hidden because the field starts empty. Return in either field starts a search just like
// the button does, even while the button is disabled by a running search.
AppTextField *PickupStoreSearchDialog::buildSearchField(const QString &name, const QString &label, const QString &hint,
                                                        const QString &icon, const QString &clearName,
                                                        const QString &clearLabel)
{
    auto *clear = new QToolButton(this);
    clear->setObjectName(clearName);
    clear->setIcon(kitIcon(u"clear"_qs, kitScheme(this).onSurfaceVariant, 20));
    clear->setAutoRaise(true);
    clear->setToolTip(core::plainToolTip(l10n::catalogue().clear()));
    clear->setAccessibleName(clearLabel);
    clear->setVisible(false);
    AppTextField::Options options;
    options.label = label;
    options.hint = hint;
    options.prefixIcon = AppTextField::prefixIcon(icon, this);
    options.suffixIcon = clear;
    options.onChanged = [clear](const QString &text) { clear->setVisible(!text.isEmpty()); };
    auto *field = new AppTextField(std::move(options), this);
    field->setObjectName(name);
    connect(clear, &QToolButton::clicked, field, [field] { field->setText(QString()); });
    connect(field->lineEdit(), &QLineEdit::returnPressed, this, &PickupStoreSearchDialog::startSearch);
    return field;
}

// Creates the members that selectCity, startSearch and showState rely on. The district label and
// its column must exist before rebuildDistrictBox is called, because that method takes the new
// box's parent from the label.
QWidget *PickupStoreSearchDialog::buildForm()
{
    const auto &l = l10n::catalogue();
    auto *form = new QWidget(this);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_storeCode = buildSearchField(u"pickupStoreCodeField"_qs, l.storeCodeLabel(), l.storeCodeExactSearchHint(),
                                   u"qr_code"_qs, u"clearStoreCode"_qs, l.clearStoreCode());
    m_keyword = buildSearchField(u"pickupStoreKeywordField"_qs, l.keywordSearch(), l.storeKeywordSearchHint(),
                                 u"search"_qs, u"clearKeyword"_qs, l.clearKeyword());
    column->addWidget(m_storeCode);
    column->addWidget(m_keyword);

    auto *boxes = new QHBoxLayout();
    boxes->setSpacing(8);
    auto *cityColumn = new QVBoxLayout();
    cityColumn->setSpacing(4);
    cityColumn->addWidget(fieldLabel(l.cityOptional(), form));
    m_cityBox = new QComboBox(form);
    m_cityBox->setObjectName(u"pickupStoreCityBox"_qs);
    m_cityBox->setAccessibleName(l.cityOptional());
    m_cityBox->setPlaceholderText(l.selectCity());
    // This entry for all cities has index 0 and carries no data, while the cities follow from
    // index 1 with their name as data. Index -1, set below, shows the placeholder until something
    // is picked.
    m_cityBox->addItem(kitIcon(u"location_city"_qs, kitScheme(this).onSurfaceVariant, 20), l.all());
    for (const QString &city : TaiwanAddressService::getCities())
        m_cityBox->addItem(city, city);
    m_cityBox->setCurrentIndex(-1);
    // Both -1 and 0 mean no city filter; index 3 yields the third city. activated fires only for a
    // choice by the user, so the setCurrentIndex call in selectCity does not lead back here.
    connect(m_cityBox, &QComboBox::activated, this, [this](int index) {
        selectCity(index <= 0 ? std::nullopt : std::optional<QString>(m_cityBox->itemData(index).toString()));
    });
    cityColumn->addWidget(m_cityBox);
    boxes->addLayout(cityColumn, 1);
    m_districtColumn = new QVBoxLayout();
    m_districtColumn->setSpacing(4);
    m_districtLabel = fieldLabel(l.districtOptional(), form);
    m_districtColumn->addWidget(m_districtLabel);
    boxes->addLayout(m_districtColumn, 1);
    column->addLayout(boxes);
    rebuildDistrictBox();

    // The button has no text of its own: spinner, icon and label sit in a layout inside it, and
    // showState swaps them. The accessible name is therefore set explicitly.
    m_searchButton = makeFilledButton(QString(), form);
    m_searchButton->setObjectName(u"searchPickupStoreButton"_qs);
    m_searchButton->setAccessibleName(l.searchPickupStore());
    m_searchButton->setMinimumHeight(44);
    auto *inner = new QHBoxLayout(m_searchButton);
    inner->setContentsMargins(12, 0, 12, 0);
    inner->setSpacing(8);
    inner->addStretch(1);
    auto *spinner = new ProgressSpinner(16, 2, m_searchButton);
    spinner->setColor(kitScheme(this).onPrimary);
    m_searchSpinner = spinner;
    inner->addWidget(spinner);
    auto *icon = new IconLabel(u"search"_qs, 20, kitScheme(this).onPrimary, m_searchButton);
    icon->setObjectName(u"pickupStoreSearchIcon"_qs);
    inner->addWidget(icon);
    auto *text = core::makeTextLabel(m_searchButton);
    text->setObjectName(u"pickupStoreSearchButtonText"_qs);
    text->setTextFormat(Qt::PlainText);
    core::setTextColour(text, kitScheme(this).onPrimary);
    inner->addWidget(text);
    inner->addStretch(1);
    connect(m_searchButton, &QPushButton::clicked, this, &PickupStoreSearchDialog::startSearch);
    column->addWidget(m_searchButton);
    return form;
}

// Expects m_city and m_districts to be up to date. Without a city the box has no entries, is
// disabled and asks for a city first; with one, index 0 again stands for all districts.
void PickupStoreSearchDialog::rebuildDistrictBox()
{
    const auto &l = l10n::catalogue();
    // A new box for every city, so nothing of an earlier choice carries over.
    delete m_districtBox;
    m_districtBox = new QComboBox(m_districtLabel->parentWidget());
    // The object name varies with the city, such as "district-all" when none is chosen, so the
    // property set next is the mark that stays the same for every box.
    m_districtBox->setObjectName(u"district-"_qs + m_city.value_or(u"all"_qs));
    m_districtBox->setProperty("pickupStoreDistrictBox", true);
    m_districtBox->setAccessibleName(l.districtOptional());
    m_districtBox->setPlaceholderText(m_city ? l.selectDistrict() : l.selectCityFirst());
    if (m_city) {
        m_districtBox->addItem(kitIcon(u"location_on"_qs, kitScheme(this).onSurfaceVariant, 20), l.all());
        for (const QString &district : std::as_const(m_districts))
            m_districtBox->addItem(district, district);
    }
    m_districtBox->setCurrentIndex(-1);
    m_districtBox->setEnabled(m_city.has_value());
    connect(m_districtBox, &QComboBox::activated, this, [this](int index) {
        m_district = index <= 0 ? std::nullopt : std::optional<QString>(m_districtBox->itemData(index).toString());
    });
    m_districtColumn->addWidget(m_districtBox);
}

// Choosing a city always drops the district, even if the same city is picked again, because a
// district kept from another city would make the search ask for a pair that does not exist.
void PickupStoreSearchDialog::selectCity(const std::optional<QString> &city)
{
    m_city = city;
    m_districts = city ? TaiwanAddressService::getDistricts(*city) : QStringList();
    m_district.reset();
    // After a choice by the user the box already shows this index and nothing happens; the call
    // matters when the city is set from code. No city selects index 0, the entry for all, and not
    // the placeholder.
    if (m_cityBox->currentIndex() != (city ? m_cityBox->findData(*city) : 0))
        m_cityBox->setCurrentIndex(city ? m_cityBox->findData(*city) : 0);
    rebuildDistrictBox();
}

// A store code takes precedence: if it is filled in, the keyword, city and district are left out
// of the request. With every field empty the request carries just the store type.
void PickupStoreSearchDialog::startSearch()
{
    const QString code = m_storeCode->text();
    const QString keyword = m_keyword->text();
    PickupStoreSearchParam param;
    // The service type and the search parameter use different enum types, so the value crosses
    // over by its wire text, which must be spelled alike in both.
    param.storeType = PickupStoreSearchParamStoreTypeEnum::fromWireText(m_serviceType.wireText());
    param.returnCountOnly = false;
    const bool byCode = !code.isEmpty();
    if (byCode) {
        param.storeCode = code;
    } else {
        param.city = m_city;
        param.district = m_district;
        if (!keyword.isEmpty())
            param.keyword = keyword;
    }
    // The searching state is set and shown before runSearch is called, because a QCoro task starts
    // running at the call. Set afterwards, it could overwrite the outcome of a search that
    // finished without suspending.
    m_searching = true;
    m_error.reset();
    showState();
    // Return can start a search while another is running, so the scope is restarted first. Doing
    // so after the call to runSearch would come too late to tell the old search from the new one.
    m_search.restart();
    m_search.launch(runSearch(std::move(param), byCode, code, !keyword.isEmpty()),
                    u"PickupStoreSearchDialog.search"_qs);
}

namespace {

// The failure is logged even when the dialog closed or a newer search began meanwhile.
QCoro::Task<Outcome<std::optional<api::PagePickupStore>>> searchLogged(api::PickupStoresApi &api,
                                                                       PickupStoreSearchParam param, bool byCode)
{
    // This is a free function that never touches the dialog, which is what allows it to finish and
    // log after the dialog is gone. runSearch puts the guard around it and not around the request
    // inside.
    auto answer = co_await attempt(api.searchStores(std::move(param)));
    if (!answer)
        dialogLogger().severe(byCode ? u"根據門市代號搜尋失敗"_qs : u"搜尋門市失敗"_qs, answer.describeForLog());
    co_return answer;
}

} // namespace

// Takes the code by value because the field may be edited before the answer arrives, and the
// message must name the code that was searched for.
QCoro::Task<> PickupStoreSearchDialog::runSearch(PickupStoreSearchParam param, bool byCode, QString code,
                                                 bool hasKeyword)
{
    // A dialog that closed meanwhile, or a newer search, keeps what it shows.
    auto answer = co_await m_search.guard(searchLogged(m_api, std::move(param), byCode));
    if (!answer) {
        const auto &l = l10n::catalogue();
        m_searching = false;
        m_error = l.pickupStoreSearchFailed(ErrorDisplayHelper::getErrorMessage(answer.failure(), l.operationFailed()));
        showState();
        co_return;
    }
    const std::optional<api::PagePickupStore> &page = *answer;
    // A successful answer may still carry no page; that counts as zero results.
    m_results = page ? page->content : QList<PickupStore>();
    m_searching = false;
    // What an empty result shows depends on the input. A code gets the message that it was not
    // found, a keyword gets the message for no results, and a search by city and district alone
    // sets no error, so the prompt page comes back. byCode is tested first because hasKeyword can
    // be true alongside it.
    if (m_results.isEmpty()) {
        const auto &l = l10n::catalogue();
        if (byCode)
            m_error = l.pickupStoreCodeNotFound(code);
        else if (hasKeyword)
            m_error = l.pickupStoreNoResults();
    }
    showState();
}

// The order of the tests matters because m_results is not cleared when a search starts or fails.
// If five stores were found and the next search fails, those five are still stored, but m_error is
// tested first and the error page is shown.
PickupStoreSearchDialog::ResultsState PickupStoreSearchDialog::resultsState() const
{
    if (m_searching)
        return ResultsState::searching;
    if (m_error)
        return ResultsState::error;
    if (!m_results.isEmpty())
        return ResultsState::results;
    return ResultsState::prompt;
}

void PickupStoreSearchDialog::showState()
{
    const auto &l = l10n::catalogue();
    m_searchButton->setEnabled(!m_searching);
    m_searchSpinner->setVisible(m_searching);
    // The lookup goes by the object names given in buildForm and the result is used unchecked, so
    // renaming the icon or the label there requires the same change here.
    m_searchButton->findChild<QWidget *>(u"pickupStoreSearchIcon"_qs)->setVisible(!m_searching);
    m_searchButton->findChild<QLabel *>(u"pickupStoreSearchButtonText"_qs)
        ->setText(m_searching ? l.searchingPickupStore() : l.searchPickupStore());

    // takeAt hands over the layout item but not its widget, so both are deleted. The trailing
    // stretch has no widget, and deleting null does nothing. Cards go in every state, so none from
    // an older result can be tapped during a search.
    while (QLayoutItem *item = m_cardsColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    switch (resultsState()) {
    case ResultsState::searching: m_resultsArea->setCurrentIndex(kSearchingPage); break;
    case ResultsState::error:
        m_errorLabel->setText(*m_error);
        m_resultsArea->setCurrentIndex(kErrorPage);
        break;
    case ResultsState::results:
        // Each card remembers its position in m_results. That stays valid because runSearch calls
        // this method right after replacing the list, with no wait in between.
        for (int i = 0; i < m_results.size(); ++i)
            m_cardsColumn->addWidget(buildResultCard(m_results.at(i), i));
        m_cardsColumn->addStretch(1);
        m_resultsArea->setCurrentIndex(kResultsPage);
        break;
    case ResultsState::prompt: m_resultsArea->setCurrentIndex(kPromptPage); break;
    }
}

// Neither the body nor the card gets a parent here; the card takes the body, and adding the card
// to m_cardsColumn gives it its parent. The tap handler captures the index and leaves the lookup
// to chooseStore.
QWidget *PickupStoreSearchDialog::buildResultCard(const PickupStore &store, int index)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *body = new QWidget();
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(new IconLabel(u"store"_qs, 24, scheme.primary, body), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout();
    lines->setSpacing(0);
    auto *name = makePlainLabel(store.storeName, themeTextStyle(this, TextStyle::bodyLarge, 700), body);
    name->setObjectName(u"pickupStoreName"_qs);
    lines->addWidget(name);
    auto *code = makePlainLabel(l.pickupStoreCode(store.storeCode), themeTextStyle(this, TextStyle::bodySmall), body);
    code->setObjectName(u"pickupStoreCode"_qs);
    lines->addWidget(code);
    lines->addSpacing(4);
    auto *address = makePlainLabel(store.storeAddress, themeTextStyle(this, TextStyle::bodySmall), body);
    address->setObjectName(u"pickupStoreAddress"_qs);
    address->setWordWrap(true);
    lines->addWidget(address);
    row->addLayout(lines, 1);
    row->addWidget(new IconLabel(u"chevron_right"_qs, 24, scheme.primary, body), 0, Qt::AlignVCenter);
    auto *card = new FrontstageCard(body);
    card->setObjectName(u"pickupStoreCard"_qs);
    card->setSemanticLabel(l.selectPickupStore(store.storeName));
    card->setOnTap([this, index] { chooseStore(index); });
    return card;
}

// The column also holds the stretch added after the cards, so three stores make four layout items.
// The cast gives null for the stretch, and the returned list has the three cards in the order of
// m_results.
QList<FrontstageCard *> PickupStoreSearchDialog::resultCards() const
{
    QList<FrontstageCard *> cards;
    for (int i = 0; i < m_cardsColumn->count(); ++i) {
        if (auto *card = qobject_cast<FrontstageCard *>(m_cardsColumn->itemAt(i)->widget()))
            cards.append(card);
    }
    return cards;
}

// With three results, 0 to 2 are accepted and any other index leaves the dialog open. m_chosen is
// set before accept, because accept emits its signals at once and a handler may read the choice
// there. Closing through the header button does not touch m_chosen.
void PickupStoreSearchDialog::chooseStore(int index)
{
    if (index < 0 || index >= m_results.size())
        return;
    m_chosen = m_results.at(index);
    accept();
}

} // namespace porlu::features::address

#include "moc_pickup_store_search_dialog.cpp"
