/*
 * Shows a user's addresses in one collapsible section per service provider, each with a count and
 * an add button. regroup sorts the address list into m_grouped by the key
 * getAddressServiceProvider derives, and buildSections creates the fixed frame of headers and
 * empty bodies once. toggle and setAddresses then call fillBody, which rebuilds the cards of an
 * open section. The widget changes no address itself: edit, delete, default and add go out through
 * m_actions, and the new state comes back through setAddresses.
 */
#include "features/address/presentation/widgets/unified_address_management_selector.h"

#include "core/services/address_helper.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/frontstage_card.h"
#include "core/ui_kit/frontstage_list_padding.h"
#include "core/ui_kit/kit_controls.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/utils/service_description_helper.h"
#include "core/utils/service_provider_name_helper.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace porlu::features::address {

using namespace core;

using api::UserAddress;

namespace {

// The header's arrow, turning half a turn while its section is open.
class SectionArrow : public QWidget
{
public:
    // Mouse events pass through the arrow, so a click on it reaches the header button beneath.
    explicit SectionArrow(QColor colour, QWidget *parent)
        : QWidget(parent)
        , m_colour(colour)
        , m_turn(new QVariantAnimation(this))
    {
        setFixedSize(24, 24);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_turn->setDuration(200);
        connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_angle = value.toReal();
            update();
        });
    }

    // Starts from the current angle rather than from 0 or 180, so a click in the middle of a turn
    // reverses smoothly. Closed at 90 degrees while opening, it runs from 90 back to 0, again over
    // the full 200 ms.
    void turn(bool open)
    {
        m_turn->stop();
        m_turn->setStartValue(m_angle);
        m_turn->setEndValue(open ? 180.0 : 0.0);
        m_turn->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the widget's centre before rotating, and the pixmap is drawn from
        // -12 to 12 around it, so the arrow spins in place instead of around its corner.
        painter.translate(width() / 2.0, height() / 2.0);
        painter.rotate(m_angle);
        // The pixmap is made for the screen's pixel ratio, so its own size can exceed 24. Drawing
        // its whole rectangle into a 24 by 24 target keeps it sharp without making it larger.
        const QPixmap arrow = kitIconPixmap(u"expand_more"_qs, m_colour, 24, devicePixelRatioF());
        painter.drawPixmap(QRectF(-12, -12, 24, 24), arrow, QRectF(arrow.rect()));
    }

private:
    QColor m_colour;
    QVariantAnimation *m_turn;
    qreal m_angle = 0;
};

QString providerIcon(const QString &key)
{
    return key == u"homeDelivery"_qs ? u"local_shipping"_qs : u"store"_qs;
}

// A fixed 32 by 32 box with an 18 pixel icon centred on a 12 percent tint of the same primary
// colour.
QWidget *tintedIcon(const QString &icon, const QWidget *context, QWidget *parent)
{
    const AppColorScheme &scheme = kitScheme(context);
    auto *box = core::makeTextLabel(parent);
    box->setFixedSize(32, 32);
    box->setAlignment(Qt::AlignCenter);
    box->setPixmap(kitIconPixmap(icon, scheme.primary, 18, context->devicePixelRatioF()));
    box->setStyleSheet(
        u"QLabel { background: %1; border-radius: 8px; }"_qs.arg(cssColor(withOpacity(scheme.primary, 0.12))));
    return box;
}

} // namespace

// The order here is the order of the sections on screen. getAddressServiceProvider must return one
// of these keys, because an address grouped under another key would have no section to appear in.
const QStringList &UnifiedAddressManagementSelector::providerKeys()
{
    static const QStringList keys{u"homeDelivery"_qs, u"sevenEleven"_qs, u"familyMart"_qs, u"hilife"_qs, u"okMart"_qs};
    return keys;
}

// Derives the provider from the store name alone. No store name means home delivery; otherwise the
// first matching word in the table decides, then the two-part test for OK, then the fallback.
QString UnifiedAddressManagementSelector::getAddressServiceProvider(const UserAddress &address)
{
    if (!address.storeName || address.storeName->isEmpty())
        return u"homeDelivery"_qs;
    const QString name = address.storeName->toLower();
    struct Test {
        const char16_t *word;
        const char *key;
    };
    // The name is lowercased before the search, so the Latin words here must be lowercase to
    // match. Order decides when several words fit: "FamilyMart A" becomes "familymart a", passes
    // the first four entries and stops at "familymart".
    static const Test tests[] = {
        {u"7-11", "sevenEleven"}, {u"7-eleven", "sevenEleven"},  {u"seven", "sevenEleven"}, {u"統一", "sevenEleven"},
        {u"全家", "familyMart"},  {u"familymart", "familyMart"}, {u"family", "familyMart"}, {u"萊爾富", "hilife"},
        {u"hilife", "hilife"},    {u"life", "hilife"},
    };
    for (const Test &test : tests) {
        if (name.contains(QString::fromUtf16(test.word)))
            return QString::fromLatin1(test.key);
    }
    // "ok" is too short to decide alone, since it also occurs inside other words, so a second word
    // must be present. "OK超商" passes, while "Tokyo" does not and goes on to the fallback.
    if (name.contains(u"ok"_qs) && (name.contains(u"超商"_qs) || name.contains(u"mart"_qs)))
        return u"okMart"_qs;
    // A named store that matches nothing still needs a section, and it is counted here.
    return u"sevenEleven"_qs;
}

// Puts name, phone, store and full address on separate lines in that order. Blank parts are left
// out, so an address without a store gives three lines and no gap.
QString UnifiedAddressManagementSelector::formatAddressForClipboard(const UserAddress &address)
{
    QStringList lines;
    for (const std::optional<QString> &part :
         {std::optional<QString>(address.recipientName), std::optional<QString>(address.recipientPhone),
          address.storeName, address.fullAddress}) {
        const QString text = part.value_or(QString()).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines.join(u'\n');
}

// A null list is replaced by an empty one, here and in setAddresses, so the rest of the class can
// dereference m_addresses without a check.
UnifiedAddressManagementSelector::UnifiedAddressManagementSelector(UserAddressList addresses, Actions actions,
                                                                   QWidget *parent)
    : QWidget(parent)
    , m_addresses(addresses ? std::move(addresses) : std::make_shared<const QList<UserAddress>>())
    , m_actions(std::move(actions))
{
    setObjectName(u"unifiedAddressManagementSelector"_qs);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"addressSelectorScroll"_qs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto *content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(frontstageListPadding(parent ? parent : this));
    m_column->setSpacing(12);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // The content fades in once, over 300 ms after construction. The effect belongs to the content
    // widget once it is set there; the animation belongs to the selector.
    auto *effect = new QGraphicsOpacityEffect(content);
    effect->setOpacity(0);
    content->setGraphicsEffect(effect);
    m_fade = new QPropertyAnimation(effect, "opacity", this);
    m_fade->setDuration(300);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();

    // Grouping comes first because buildSections reads the counts for its badges from m_grouped.
    regroup();
    buildSections();
}

UnifiedAddressManagementSelector::~UnifiedAddressManagementSelector() = default;

void UnifiedAddressManagementSelector::setAddresses(UserAddressList addresses)
{
    m_addresses = addresses ? std::move(addresses) : std::make_shared<const QList<UserAddress>>();
    // Compares the list object, not its contents. The list is const, so the same object can't hold
    // anything new, while an equal list in a new object is grouped again.
    if (m_addresses.get() == m_groupedFrom)
        return;
    regroup();
    for (const QString &key : providerKeys()) {
        auto *badge = qobject_cast<QLabel *>(m_sections[key].badge);
        badge->setText(QString::number(m_grouped.value(key).size()));
        // A closed section gets just its new count; toggle fills its body from the current groups
        // when it is next opened.
        if (isExpanded(key))
            fillBody(key);
    }
}

// Each group keeps the order of the incoming list.
void UnifiedAddressManagementSelector::regroup()
{
    m_grouped.clear();
    // Every key gets an empty group first, so a provider without addresses still has an entry and
    // counts as 0.
    for (const QString &key : providerKeys())
        m_grouped.insert(key, {});
    for (const UserAddress &address : *m_addresses)
        m_grouped[getAddressServiceProvider(address)].append(address);
    // Remembers which list object the groups came from, which setAddresses uses to skip a needless
    // rebuild.
    m_groupedFrom = m_addresses.get();
    ++m_groupings;
}

// Runs once, from the constructor. Later changes touch the badge texts and the bodies, not this
// frame.
void UnifiedAddressManagementSelector::buildSections()
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    for (const QString &key : providerKeys()) {
        auto *section = new QWidget;
        section->setObjectName(u"addressSection_"_qs + key);
        section->setMaximumWidth(980);
        auto *column = new QVBoxLayout(section);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        const QString name = ServiceProviderNameHelper::getServiceProviderName(key, l);

        auto *header = new QToolButton(section);
        header->setObjectName(u"addressSectionHeader_"_qs + key);
        header->setCheckable(true);
        header->setAutoRaise(true);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        header->setMinimumHeight(64);
        header->setAccessibleName(l.addressListForProvider(name));
        // The header is a button with a layout of its own inside. Icon, texts, badge and arrow let
        // mouse events through, so the whole row acts as one button.
        auto *row = new QHBoxLayout(header);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(12);
        QWidget *icon = tintedIcon(providerIcon(key), this, header);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        QLabel *title = makePlainLabel(name, themeTextStyle(this, TextStyle::titleSmall, 600), header);
        title->setObjectName(u"addressSectionTitle"_qs);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(title);
        QLabel *description = makePlainLabel(
            ServiceDescriptionHelper::getServiceDescription(key, l),
            themeTextStyle(this, TextStyle::bodySmall, std::nullopt, withOpacity(scheme.onSurface, 0.6)), header);
        description->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(description);
        row->addLayout(texts, 1);
        auto *badge = core::makeTextLabel(QString::number(m_grouped.value(key).size()), header);
        badge->setObjectName(u"addressSectionCount"_qs);
        badge->setAlignment(Qt::AlignCenter);
        badge->setMinimumWidth(24);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        core::setPill(badge, core::PillLook::container);
        // A pill as tall as its figure, centred on the row, not stretched to the header's height: twice its
        // corner radius, which a taller or shorter box would not round into a pill.
        badge->setFixedHeight(20);
        row->addWidget(badge, 0, Qt::AlignVCenter);
        auto *arrow = new SectionArrow(scheme.onSurfaceVariant, header);
        row->addWidget(arrow);
        connect(header, &QToolButton::clicked, this, [this, key] { toggle(key); });
        column->addWidget(header);

        auto *body = new QWidget(section);
        body->setObjectName(u"addressSectionBody_"_qs + key);
        auto *bodyColumn = new QVBoxLayout(body);
        bodyColumn->setContentsMargins(0, 0, 0, 0);
        bodyColumn->setSpacing(8);
        // Bodies start hidden and empty; their cards are built when the section is first opened.
        body->hide();
        column->addWidget(body);

        auto *card = new FrontstageCard(section);
        card->setObjectName(u"addressSectionCard_"_qs + key);
        card->setPadding(QMargins(4, 4, 4, 4));
        m_column->addWidget(card);
        card->setMaximumWidth(980);
        card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The values must follow the order of the members in Section. toggle relies on the third
        // being a SectionArrow, and setAddresses on the fourth being a label.
        m_sections.insert(key, Section{header, body, arrow, badge});
    }
    // The stretch takes up the spare height, so closed sections stay together at the top instead
    // of spreading out.
    m_column->addStretch(1);
}

// m_expanded holds the truth about which sections are open; header, arrow and body are brought in
// line with it. Sections are independent, so several can be open at once.
void UnifiedAddressManagementSelector::toggle(const QString &key)
{
    const bool open = !m_expanded.contains(key);
    if (open)
        m_expanded.insert(key);
    else
        m_expanded.remove(key);
    Section &section = m_sections[key];
    // A click has already flipped the checkable header, but a direct call to toggle has not, so
    // the state is set explicitly for both cases.
    section.header->setChecked(open);
    QAccessible::State state;
    // In this event the flags say which states have changed, not what they are now, so both are
    // set whether the section opens or closes.
    state.expanded = true;
    state.collapsed = true;
    QAccessibleStateChangeEvent event(section.header, state);
    QAccessible::updateAccessibility(&event);
    static_cast<SectionArrow *>(section.arrow)->turn(open);
    // Filling before showing avoids a moment with old or missing cards. Closing just hides the
    // body, so its cards stay in the layout until the next fill.
    if (open)
        fillBody(key);
    section.body->setVisible(open);
}

// Rebuilds the body from nothing: one card per address in the group, then the add button, which is
// there for an empty group too.
void UnifiedAddressManagementSelector::fillBody(const QString &key)
{
    const auto &l = l10n::catalogue();
    QWidget *body = m_sections[key].body;
    QLayout *layout = body->layout();
    // takeAt hands over ownership of the item, so item and widget are both deleted here, the
    // widget first because it is reached through the item. A spacer has no widget, and deleting
    // null does nothing. Widgets go at once, so pointers obtained from cards() do not outlive a
    // refill.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<UserAddress> &addresses = m_grouped[key];
    for (const UserAddress &address : addresses)
        layout->addWidget(buildCard(address, body));
    if (!addresses.isEmpty())
        static_cast<QVBoxLayout *>(layout)->addSpacing(8);
    const QString name = ServiceProviderNameHelper::getServiceProviderName(key, l);
    auto *add = new QToolButton(body);
    add->setObjectName(u"addServiceProviderAddress_"_qs + key);
    add->setText(l.addNewAddress());
    add->setIcon(kitIcon(u"add"_qs, kitScheme(this).primary, 20));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    add->setMinimumHeight(40);
    add->setAccessibleName(l.addServiceProviderAddress(name));
    add->setStyleSheet(u"QToolButton { color: %1; border: 1px dashed %1; border-radius: 8px; }"_qs.arg(
        cssColor(kitScheme(this).primary)));
    // The owner is given the section's key, so it knows for which provider to add an address.
    connect(add, &QToolButton::clicked, this, [this, key] {
        if (m_actions.onAddAddress)
            m_actions.onAddAddress(key);
    });
    layout->addWidget(add);
}

// Builds the card from a snapshot of the address, but leaves just the id on it for the menu to
// look up later.
QWidget *UnifiedAddressManagementSelector::buildCard(const UserAddress &address, QWidget *parent)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *first = new QHBoxLayout();
    first->setSpacing(8);
    first->addWidget(tintedIcon(u"location_on"_qs, this, content));
    QLabel *name = makePlainLabel(address.recipientName, themeTextStyle(this, TextStyle::bodyLarge, 700), content);
    name->setObjectName(u"addressRecipientName"_qs);
    first->addWidget(name, 1);
    // The badge is created for the default address alone, so other cards have no widget of that
    // name.
    if (address.isDefault) {
        auto *badge = core::makeTextLabel(content);
        badge->setObjectName(u"defaultAddressBadge"_qs);
        badge->setTextFormat(Qt::PlainText);
        badge->setText(u"★ "_qs + l.defaultAddress());
        badge->setStyleSheet(u"QLabel { background: %1; color: white; border-radius: 8px; padding: 2px 8px; }"_qs.arg(
            cssColor(scheme.primary)));
        first->addWidget(badge);
    }
    auto *more = new QToolButton(content);
    more->setObjectName(u"addressMenuButton"_qs);
    more->setIcon(kitIcon(u"more_vert"_qs, scheme.onSurfaceVariant, 20));
    more->setAutoRaise(true);
    more->setAccessibleName(l.edit() + u" / "_qs + l.copyAddress() + u" / "_qs + l.delete_());
    first->addWidget(more);
    column->addLayout(first);

    // Adds one row of icon and wrapped text to the card. It captures by reference, which is fine
    // because it is called only inside this method.
    auto line = [&](const QString &icon, const QString &text, const QString &objectName) {
        auto *row = new QHBoxLayout();
        row->setSpacing(8);
        row->addWidget(new IconLabel(icon, 16, scheme.onSurfaceVariant, content));
        QLabel *label = makePlainLabel(text, themeTextStyle(this, TextStyle::bodyMedium), content);
        label->setObjectName(objectName);
        label->setWordWrap(true);
        row->addWidget(label, 1);
        column->addLayout(row);
    };
    line(u"phone"_qs, address.recipientPhone, u"addressRecipientPhone"_qs);
    // A pickup address is its store: the one-line form has neither its name nor its street.
    QStringList store;
    // Missing and blank parts are skipped: a store name " A " without a street gives "A", and a
    // home address with neither gets no store row.
    for (const std::optional<QString> &part : {address.storeName, address.storeAddress}) {
        if (part && !part->trimmed().isEmpty())
            store << part->trimmed();
    }
    if (!store.isEmpty())
        line(u"storefront"_qs, store.join(u' '), u"addressStore"_qs);
    line(u"location_on"_qs, AddressService::formatAddress(address), u"addressFormatted"_qs);

    auto *card = new FrontstageCard(content, parent);
    card->setObjectName(u"addressCard"_qs);
    card->setPadding(QMargins(12, 12, 12, 12));
    card->setSemanticLabel(l.selectAddressSemantics(address.recipientName));
    // menuFor reads this id back to find the address, so it must be set before the menu is opened.
    card->setProperty("addressId", address.id);
    // The menu is built anew on each click, so it reflects the list as it stands then. It opens at
    // the button's lower left corner.
    connect(more, &QToolButton::clicked, card, [this, card, more] {
        QMenu *menu = menuFor(card);
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    return card;
}

// Gives the cards of an open section in display order. A closed section yields none, even if its
// hidden body still holds cards from an earlier opening.
QList<QWidget *> UnifiedAddressManagementSelector::cards(const QString &key) const
{
    QList<QWidget *> found;
    const QWidget *body = sectionBody(key);
    if (!body || !isExpanded(key))
        return found;
    for (int i = 0; i < body->layout()->count(); ++i) {
        QWidget *w = body->layout()->itemAt(i)->widget();
        // The layout also holds a spacer, which has no widget, and the add button, so the object
        // name picks out the cards.
        if (w && w->objectName() == u"addressCard"_qs)
            found.append(w);
    }
    return found;
}

// Builds the menu without showing it; the caller pops it up.
QMenu *UnifiedAddressManagementSelector::menuFor(QWidget *card)
{
    const auto &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    const qint64 id = card->property("addressId").toLongLong();
    std::optional<UserAddress> address;
    // The address is looked up by id in the current list, not taken from the card. If an id
    // occurred twice, the last entry would win.
    for (const UserAddress &candidate : *m_addresses) {
        if (candidate.id == id)
            address = candidate;
    }
    // The previous menu is removed first, so a card carries one menu at most. On the first call
    // findChild gives null, which delete accepts.
    delete card->findChild<QMenu *>(u"addressMenu"_qs);
    auto *menu = new QMenu(card);
    menu->setObjectName(u"addressMenu"_qs);
    // If the address is no longer in the list, the menu comes back without entries.
    if (!address)
        return menu;
    // The actions capture this copy by value, so they still have a valid address if the list is
    // replaced while the menu is open.
    const UserAddress chosen = *address;
    // An address that is already the default gets no entry for making it so.
    if (!chosen.isDefault) {
        QAction *item = menu->addAction(kitIcon(u"star_border"_qs, scheme.onSurface, 20), l.setAsDefault());
        item->setObjectName(u"set_default"_qs);
        connect(item, &QAction::triggered, this, [this, chosen] {
            if (!chosen.isDefault && m_actions.onSetDefault)
                m_actions.onSetDefault(chosen);
        });
    }
    QAction *edit = menu->addAction(kitIcon(u"edit"_qs, scheme.onSurface, 20), l.edit());
    edit->setObjectName(u"edit"_qs);
    connect(edit, &QAction::triggered, this, [this, chosen] {
        if (m_actions.onEdit)
            m_actions.onEdit(chosen);
    });
    QAction *copy = menu->addAction(kitIcon(u"content_copy"_qs, scheme.onSurface, 20), l.copyAddress());
    copy->setObjectName(u"copy"_qs);
    // Copying is handled here and needs no callback from the owner, unlike the other entries.
    connect(copy, &QAction::triggered, this, [this, chosen] { copyAddress(chosen); });
    QAction *remove = menu->addAction(kitIcon(u"delete"_qs, scheme.error, 20), l.delete_());
    remove->setObjectName(u"delete"_qs);
    connect(remove, &QAction::triggered, this, [this, chosen] {
        if (m_actions.onDelete)
            m_actions.onDelete(chosen);
    });
    return menu;
}

// Overwrites the clipboard's text and confirms it with a toast.
void UnifiedAddressManagementSelector::copyAddress(const UserAddress &address)
{
    QGuiApplication::clipboard()->setText(formatAddressForClipboard(address));
    AppToast::success(this, l10n::catalogue().addressCopiedToClipboard());
}

QToolButton *UnifiedAddressManagementSelector::sectionHeader(const QString &key) const
{
    // value() returns a default Section for an unknown key and adds nothing to the map, where
    // operator[] would insert an entry.
    return m_sections.value(key).header;
}

QWidget *UnifiedAddressManagementSelector::sectionBody(const QString &key) const
{
    return m_sections.value(key).body;
}

} // namespace porlu::features::address

#include "moc_unified_address_management_selector.cpp"
