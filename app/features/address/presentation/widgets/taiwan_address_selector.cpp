/*
 * Keeps a city, a district and a postcode in step, with TaiwanAddressService as the lookup table.
 * A left click on one of the three fields opens a modal search dialog, and the chosen row goes
 * through dialogRowChosen to the matching choose method. That method stores the value and fills
 * its field at once, then leaves the dependent lookups and the callbacks that follow from them to
 * afterFrame. m_cities, m_districts and m_postalResults are both the rows the dialog shows and the
 * lists a clicked row number indexes, so a row number has meaning only against the list it was
 * drawn from.
 */
#include "features/address/presentation/widgets/taiwan_address_selector.h"

#include "core/services/taiwan_address_data.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace porlu::features::address {

using namespace core;

namespace {

// Builds a new icon widget on every call, because a widget can sit in one place only and each
// field needs its own. The context only supplies the colour scheme.
QWidget *searchIcon(const QWidget *context)
{
    return new IconLabel(u"search"_qs, 20, kitScheme(context).onSurfaceVariant);
}

} // namespace

// The initial values are taken as given: no lookup checks that the district belongs to the city or
// that the postcode fits, and no callback runs for them.
TaiwanAddressSelector::TaiwanAddressSelector(Args args, QWidget *parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_city(m_args.initialCity)
    , m_district(m_args.initialDistrict)
    , m_postalCode(m_args.initialPostalCode)
    , m_cities(TaiwanAddressService::getCities())
{
    setObjectName(u"taiwanAddressSelector"_qs);
    // Without a city the district list stays empty, so a district search opened then shows the
    // no-results label.
    if (m_city)
        m_districts = TaiwanAddressService::getDistricts(*m_city);
    const auto &l = l10n::catalogue();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto searchable = [this](const QString &label, const QString &name, const std::optional<QString> &value) {
        AppTextField::Options options;
        options.label = label;
        options.hint = l10n::catalogue().clickToSearch();
        options.suffixIcon = searchIcon(this);
        auto *field = new AppTextField(std::move(options), this);
        field->setObjectName(name);
        // City and district can't be typed into the field itself; the event filter turns a click
        // on it into a search dialog. The postcode field below stays editable and gets the same
        // filter.
        field->lineEdit()->setReadOnly(true);
        field->lineEdit()->installEventFilter(this);
        field->setText(value.value_or(QString()));
        return field;
    };
    m_cityField = searchable(m_args.cityLabel, u"taiwanCityField"_qs, m_city);
    m_districtField = searchable(m_args.districtLabel, u"taiwanDistrictField"_qs, m_district);
    column->addWidget(m_cityField);
    column->addWidget(m_districtField);

    auto *postalBlock = new QWidget(this);
    auto *postalColumn = new QVBoxLayout(postalBlock);
    postalColumn->setContentsMargins(0, 0, 0, 0);
    postalColumn->setSpacing(8);
    AppTextField::Options postal;
    postal.label = m_args.postalCodeLabel;
    postal.hint = l.enterPostalCodeOrClickSearch();
    postal.keyboardType = KeyboardType::number;
    postal.suffixIcon = searchIcon(this);
    m_postalField = new AppTextField(std::move(postal), postalBlock);
    m_postalField->setObjectName(u"taiwanPostalCodeField"_qs);
    m_postalField->setText(m_postalCode.value_or(QString()));
    m_postalField->lineEdit()->installEventFilter(this);
    // textEdited fires for the user's typing but not for setText, so filling this field from code
    // does not come back as a typed postcode.
    connect(m_postalField->lineEdit(), &QLineEdit::textEdited, this, &TaiwanAddressSelector::postalCodeTyped);
    connect(m_postalField->lineEdit(), &QLineEdit::editingFinished, this, &TaiwanAddressSelector::postalCodeFinished);
    postalColumn->addWidget(m_postalField);
    m_tip =
        makePlainLabel(l.postalCodeAutoFillHint(),
                       themeTextStyle(this, TextStyle::bodySmall, std::nullopt, kitScheme(this).primary), postalBlock);
    m_tip->setObjectName(u"taiwanPostalCodeTip"_qs);
    m_tip->setWordWrap(true);
    postalColumn->addWidget(m_tip);
    column->addWidget(postalBlock);
    refreshTip();
}

TaiwanAddressSelector::~TaiwanAddressSelector() = default;

// Swaps in the new callbacks and labels at once, but compares and applies the three values in a
// deferred step. Labels already on screen are not rebuilt here.
void TaiwanAddressSelector::setArgs(Args args)
{
    // The values are copied before args is moved from, and the step captures these copies, so a
    // later setArgs can't change what this step applies.
    const std::optional<QString> city = args.initialCity;
    const std::optional<QString> district = args.initialDistrict;
    const std::optional<QString> postalCode = args.initialPostalCode;
    m_args = std::move(args);
    afterFrame([city, district, postalCode](TaiwanAddressSelector &self) {
        // The order matters. A new city may clear district and postcode, then the owner's district
        // is applied and its postcode looked up, and last the owner's own postcode replaces the
        // looked-up one if they differ.
        if (city != self.m_city) {
            self.m_city = city;
            self.m_cityField->setText(city.value_or(QString()));
            self.updateDistrictList();
        }
        if (district != self.m_district) {
            self.m_district = district;
            self.m_districtField->setText(district.value_or(QString()));
            self.updatePostalCode();
        }
        if (postalCode != self.m_postalCode)
            self.m_postalCode = postalCode;
        // The fields show the values the steps above settled on, also those a new city reset.
        self.m_cityField->setText(self.m_city.value_or(QString()));
        self.m_districtField->setText(self.m_district.value_or(QString()));
        self.m_postalField->setText(self.m_postalCode.value_or(QString()));
        self.refreshTip();
    });
}

bool TaiwanAddressSelector::eventFilter(QObject *watched, QEvent *event)
{
    // The event type is tested first because the filter is already installed while the constructor
    // is still assigning the field pointers; other events then pass without touching them.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_cityField->lineEdit())
            openCitySearch();
        else if (watched == m_districtField->lineEdit())
            openDistrictSearch();
        else if (watched == m_postalField->lineEdit())
            openPostalCodeSearch();
    }
    // The click is not consumed, so the line edit still handles it as usual, for instance to place
    // the cursor in the postcode field.
    return QWidget::eventFilter(watched, event);
}

void TaiwanAddressSelector::openCitySearch()
{
    openSearch(Search::city);
}

void TaiwanAddressSelector::openDistrictSearch()
{
    openSearch(Search::district);
}

void TaiwanAddressSelector::openPostalCodeSearch()
{
    openSearch(Search::postalCode);
}

// Builds one dialog for all three kinds of search. The kind picks the titles, the field that
// shares its text and the list that fills it. It returns at once, since open() does not block, and
// the result arrives later through dialogRowChosen.
void TaiwanAddressSelector::openSearch(Search kind)
{
    // m_dialog is a QPointer and the dialog deletes itself on close, so this turns false again by
    // itself once the old dialog is gone.
    if (m_dialog)
        return;
    const auto &l = l10n::catalogue();
    m_dialogKind = kind;
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"taiwanAddressSearchDialog"_qs);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    const bool postal = kind == Search::postalCode;
    dialog->setWindowTitle(postal ? l.searchPostalCode() : l.searchCity());
    dialog->setMinimumWidth(360);
    auto *column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(0);
    auto *title = makePlainLabel(dialog->windowTitle(), themeTextStyle(this, TextStyle::titleLarge), dialog);
    title->setObjectName(u"taiwanSearchTitle"_qs);
    column->addWidget(title);
    column->addSpacing(16);

    AppTextField *source = kind == Search::city       ? m_cityField
                           : kind == Search::district ? m_districtField
                                                      : m_postalField;
    m_dialogSearch = new QLineEdit(dialog);
    m_dialogSearch->setObjectName(u"taiwanSearchField"_qs);
    m_dialogSearch->setPlaceholderText(postal ? l.searchPostalCode() : l.search());
    m_dialogSearch->addAction(kitIcon(u"search"_qs, kitScheme(this).onSurfaceVariant, 20), QLineEdit::LeadingPosition);
    // setText does not emit textEdited, so the prefilled text runs no search. The dialog opens
    // with whatever the list for this kind holds at that moment.
    m_dialogSearch->setText(source->text());
    m_dialogSearch->setAccessibleName(postal ? l.searchPostalCode() : l.search());
    // The box and the field that opened it share one text.
    connect(m_dialogSearch, &QLineEdit::textEdited, this, [this, source, kind](const QString &text) {
        // Typing changes the field's text and the list of hits, but not m_city, m_district or
        // m_postalCode; those wait for a chosen row.
        source->setText(text);
        searchChanged(kind, text);
    });
    // Return closes the dialog without choosing a row, just as the cancel button does.
    connect(m_dialogSearch, &QLineEdit::returnPressed, dialog, &QDialog::reject);
    column->addWidget(m_dialogSearch);
    column->addSpacing(16);

    m_dialogList = new QListWidget(dialog);
    m_dialogList->setObjectName(u"taiwanSearchResults"_qs);
    m_dialogList->setMinimumHeight(240);
    connect(m_dialogList, &QListWidget::itemClicked, this,
            [this, kind](QListWidgetItem *item) { dialogRowChosen(kind, m_dialogList->row(item)); });
    column->addWidget(m_dialogList, 1);
    m_dialogEmpty = makePlainLabel(l.noResultsFound(), themeTextStyle(this, TextStyle::bodyMedium), dialog);
    m_dialogEmpty->setObjectName(u"taiwanSearchNoResults"_qs);
    m_dialogEmpty->setAlignment(Qt::AlignCenter);
    m_dialogEmpty->setContentsMargins(16, 16, 16, 16);
    column->addWidget(m_dialogEmpty);
    column->addSpacing(8);

    auto *actions = new QHBoxLayout();
    actions->addStretch(1);
    QPushButton *cancel = makeTextButton(l.cancel(), dialog);
    cancel->setObjectName(u"taiwanSearchCancel"_qs);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    actions->addWidget(cancel);
    column->addLayout(actions);

    // This must be set before fillDialogList, which returns early while m_dialog is null and would
    // leave the new list unfilled.
    m_dialog = dialog;
    fillDialogList();
    dialog->open();
    m_dialogSearch->setFocus();
}

// Redraws the rows from the list of the current kind, in the same order, so that row n on screen
// is entry n of that list.
void TaiwanAddressSelector::fillDialogList()
{
    if (!m_dialog)
        return;
    m_dialogList->clear();
    if (m_dialogKind == Search::postalCode) {
        for (const QMap<QString, QString> &entry : std::as_const(m_postalResults)) {
            const QString city = entry.value(u"city"_qs);
            const QString district = entry.value(u"district"_qs);
            // Each hit takes two lines in one row: postcode 100 with city A and district B reads
            // "100 - AB" above "A B".
            m_dialogList->addItem(entry.value(u"postalCode"_qs) + u" - "_qs + city + district + u'\n' + city + u' '
                                  + district);
        }
    } else {
        m_dialogList->addItems(m_dialogKind == Search::city ? m_cities : m_districts);
    }
    // List and no-results label take turns, so exactly one of them is shown.
    const bool empty = m_dialogList->count() == 0;
    m_dialogList->setVisible(!empty);
    m_dialogEmpty->setVisible(empty);
}

// Replaces the list behind the open dialog with the hits for the text, then redraws it. The
// earlier hits are lost, and updateDistrictList later brings back the full list of districts.
void TaiwanAddressSelector::searchChanged(Search kind, const QString &text)
{
    switch (kind) {
    case Search::city: m_cities = TaiwanAddressService::searchCities(text); break;
    case Search::district:
        // The districts of no city stay as they are.
        if (m_city)
            m_districts = TaiwanAddressService::searchDistricts(*m_city, text);
        break;
    case Search::postalCode: m_postalResults = TaiwanAddressService::searchPostalCodes(text); break;
    }
    fillDialogList();
}

void TaiwanAddressSelector::dialogRowChosen(Search kind, int row)
{
    // Closing first means the owner's callbacks run with the dialog already dismissed. The rows
    // are read from the member lists, so they don't depend on the dialog's widgets.
    if (m_dialog)
        m_dialog->accept();
    switch (kind) {
    case Search::city:
        // QListWidget::row gives -1 for an item it does not hold, so both ends of the range are
        // checked before indexing.
        if (row >= 0 && row < m_cities.size())
            chooseCity(m_cities.at(row));
        break;
    case Search::district:
        if (row >= 0 && row < m_districts.size())
            chooseDistrict(m_districts.at(row));
        break;
    case Search::postalCode:
        if (row >= 0 && row < m_postalResults.size())
            choosePostalEntry(m_postalResults.at(row));
        break;
    }
}

// Reports the city at once, and settles the district one turn of the event loop later, after the
// owner has had the new city.
void TaiwanAddressSelector::chooseCity(const QString &city)
{
    m_city = city;
    m_cityField->setText(city);
    refreshTip();
    tell(m_args.onCityChanged, city);
    afterFrame([](TaiwanAddressSelector &self) {
        self.updateDistrictList();
        // A district that the new city also lists survives, and nothing more is reported.
        // Otherwise updateDistrictList has cleared it, and the owner is told that both district
        // and postcode are now empty.
        if (self.m_district)
            return;
        self.m_district.reset();
        self.m_postalCode.reset();
        self.m_districtField->setText(QString());
        self.m_postalField->setText(QString());
        self.refreshTip();
        self.tell(self.m_args.onDistrictChanged, std::nullopt);
        self.tell(self.m_args.onPostalCodeChanged, std::nullopt);
    });
}

// Reports the district at once; the postcode looked up from city and district follows in a second
// step.
void TaiwanAddressSelector::chooseDistrict(const QString &district)
{
    m_district = district;
    m_districtField->setText(district);
    tell(m_args.onDistrictChanged, district);
    afterFrame([](TaiwanAddressSelector &self) {
        self.updatePostalCode();
        self.m_postalField->setText(self.m_postalCode.value_or(QString()));
        self.refreshTip();
        self.tell(self.m_args.onPostalCodeChanged, self.m_postalCode);
    });
}

// Takes all three values from one table entry, so no lookup is needed to make them match.
void TaiwanAddressSelector::choosePostalEntry(const QMap<QString, QString> &entry)
{
    // QMap::value returns an empty string for a missing key, so the three optionals hold a value
    // afterwards and may be dereferenced below.
    m_postalCode = entry.value(u"postalCode"_qs);
    m_city = entry.value(u"city"_qs);
    m_district = entry.value(u"district"_qs);
    m_postalField->setText(*m_postalCode);
    m_cityField->setText(*m_city);
    m_districtField->setText(*m_district);
    refreshTip();
    afterFrame([](TaiwanAddressSelector &self) {
        self.tell(self.m_args.onPostalCodeChanged, self.m_postalCode);
        self.tell(self.m_args.onCityChanged, self.m_city);
        self.tell(self.m_args.onDistrictChanged, self.m_district);
        // This refills m_districts for the new city, so the next district search offers that
        // city's districts.
        self.updateDistrictList();
    });
}

void TaiwanAddressSelector::postalCodeTyped(const QString &text)
{
    if (m_dialog)
        return; // the postcode search box shares the text but chooses nothing
    // An emptied field is stored as an empty string, not as no value; refreshTip treats the two
    // alike.
    m_postalCode = text;
    refreshTip();
    // The step reads m_postalCode when it runs, not when it is queued, so after quick typing it
    // reports the newest text.
    afterFrame([](TaiwanAddressSelector &self) { self.tell(self.m_args.onPostalCodeChanged, self.m_postalCode); });
}

// Runs when editing of the postcode ends, by Return or loss of focus. Opening a dialog also takes
// the focus away, which is why an open dialog stops it.
void TaiwanAddressSelector::postalCodeFinished()
{
    if (m_dialog || !m_postalCode || m_postalCode->size() != 3)
        return;
    const QString code = *m_postalCode;
    const QList<QMap<QString, QString>> found = TaiwanAddressService::searchPostalCodes(code);
    // The search may return entries that do not equal the code, so the first hit counts only on an
    // exact match. Typing 100 fills city and district only if the first hit's postcode is 100.
    if (found.isEmpty() || found.first().value(u"postalCode"_qs) != code)
        return;
    m_city = found.first().value(u"city"_qs);
    m_district = found.first().value(u"district"_qs);
    m_cityField->setText(*m_city);
    m_districtField->setText(*m_district);
    refreshTip();
    afterFrame([](TaiwanAddressSelector &self) {
        self.tell(self.m_args.onCityChanged, self.m_city);
        self.tell(self.m_args.onDistrictChanged, self.m_district);
        self.updateDistrictList();
    });
}

// Adjusts the state only; the callers update the fields and tell the owner.
void TaiwanAddressSelector::updateDistrictList()
{
    if (!m_city) {
        m_districts.clear();
        m_district.reset();
        m_postalCode.reset();
        return;
    }
    m_districts = TaiwanAddressService::getDistricts(*m_city);
    if (m_district && m_districts.contains(*m_district))
        return;
    // The postcode belongs to the district, so both go together when the city does not list the
    // district.
    m_district.reset();
    m_postalCode.reset();
}

void TaiwanAddressSelector::updatePostalCode()
{
    if (m_city && m_district)
        m_postalCode = TaiwanAddressService::getPostalCode(*m_city, *m_district);
    else
        m_postalCode.reset();
}

// The tip shows while there is a postcode but no city yet: with postcode "100" and no city it is
// visible, and it hides as soon as a city is set.
void TaiwanAddressSelector::refreshTip()
{
    m_tip->setVisible(m_postalCode && !m_postalCode->isEmpty() && !m_city);
}

// A zero-length timer queues the step for a later turn of the event loop. The QPointer becomes
// null if the selector is destroyed first, and the step is then dropped.
void TaiwanAddressSelector::afterFrame(std::function<void(TaiwanAddressSelector &)> step)
{
    QPointer<TaiwanAddressSelector> self(this);
    QTimer::singleShot(0, [self, step = std::move(step)] {
        if (self)
            step(*self);
    });
}

// An owner may leave a callback unset, and calling an empty std::function would throw.
void TaiwanAddressSelector::tell(const Changed &callback, const std::optional<QString> &value) const
{
    if (callback)
        callback(value);
}

} // namespace porlu::features::address

#include "moc_taiwan_address_selector.cpp"
