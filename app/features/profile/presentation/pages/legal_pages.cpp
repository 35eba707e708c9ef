/*
 * Builds the two legal pages as a scaffold around a single card of numbered sections. A subclass
 * supplies the titles, icons and section texts through virtual methods, and the base class turns
 * them into widgets in rebuild(). That method runs first from the subclass constructor and again
 * when the locale changes, reading the texts and today's date afresh from the catalogue and
 * m_today. The object names given to the section widgets are what sectionTitles() later searches
 * for, so the two must stay in step.
 */
#include "features/profile/presentation/pages/legal_pages.h"

#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

// One numbered section: the title in 18 bold, 12 below it the text, then 24 to the next.
QWidget *buildSection(const LegalPage::Section &section, int index, const QWidget *context)
{
    const AppThemeData theme = ThemeHelper::themeOf(context);
    auto *box = new QWidget;
    // The number becomes part of the object name, so the first section is legalSection_1.
    // sectionTitles() looks widgets up by this pattern.
    box->setObjectName(u"legalSection_%1"_qs.arg(index));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 24);
    column->setSpacing(12);
    TextStyleSpec titleStyle = UIText::headingSmall(context);
    titleStyle.size = 18;
    titleStyle.weight = 700;
    QLabel *title = makePlainLabel(section.title, titleStyle, box);
    title->setObjectName(u"legalSectionTitle"_qs);
    title->setWordWrap(true);
    column->addWidget(title);
    // The body text takes the theme's surface text colour at 80 percent opacity, read once here; a
    // later theme change does not reach it through this function.
    QColor muted = theme.colorScheme.onSurface;
    muted.setAlphaF(0.8);
    TextStyleSpec textStyle = UIText::bodyMedium(context);
    textStyle.colour = muted;
    textStyle.lineHeight = 1.65;
    // Plain text: the catalogue's line breaks and bullets are shown as they stand.
    QLabel *text = makePlainLabel(section.content, textStyle, box);
    text->setObjectName(u"legalSectionContent"_qs);
    text->setWordWrap(true);
    column->addWidget(text);
    return box;
}

} // namespace

// The parts go in as plain integers, so March is passed as 3 and not as 03; their order and
// separators come from the catalogue entry.
QString LegalPage::dateLine(QDate day)
{
    return l10n::catalogue().privacyPolicyLastUpdated(day.year(), day.month(), day.day());
}

// An empty function falls back to the system's current date, so m_today can be called without a
// check. The page is not built here: during this constructor the subclass part does not exist yet,
// and rebuild() needs its pure virtual methods.
LegalPage::LegalPage(AppRouter &router, LegalPageToday today, QWidget *parent)
    : QWidget(parent)
    , m_router(router)
    , m_today(today ? std::move(today) : [] { return QDate::currentDate(); })
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(&l10n::LocalizationsScope::instance(), &l10n::LocalizationsScope::localeChanged, this, &LegalPage::rebuild);
}

void LegalPage::rebuild()
{
    // The old scaffold is detached, which also takes it out of the layout, and is deleted later
    // from the event loop. Code still running inside it can therefore finish first.
    if (m_content) {
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<Section> all = sections();
    // Numbers start at 1 and run without gaps, which the loop in sectionTitles() depends on. The
    // column has no spacing, since a section brings its own gap below.
    for (int i = 0; i < all.size(); ++i)
        column->addWidget(buildSection(all.at(i), i + 1, this));
    auto *card = new SecondarySectionCard(pageTitle(), cardIcon(), dateLine(m_today()), body);
    card->setObjectName(u"legalCard"_qs);

    SecondaryFlowScaffold::Options options;
    options.title = pageTitle();
    options.subtitle = pageSubtitle();
    options.icon = pageIcon();
    options.children = {card};
    // The callback goes through a QPointer, so a back action that comes after the page is
    // destroyed does nothing.
    QPointer<LegalPage> self(this);
    options.onBack = [self] {
        if (self)
            self->m_router.pop();
    };
    m_content = new SecondaryFlowScaffold(std::move(options), this);
    m_layout->addWidget(m_content);
    // A widget added to a shown page stays hidden until it is shown itself.
    m_content->show();
}

// Reads the titles back from the built widgets and not from sections(). It counts up until a name
// is missing: with nine sections, the search for legalSection_10 finds nothing and ends the loop.
// Before the first rebuild() the list is empty.
QStringList LegalPage::sectionTitles() const
{
    QStringList titles;
    if (!m_content)
        return titles;
    for (int i = 1;; ++i) {
        auto *section = m_content->findChild<QWidget *>(u"legalSection_%1"_qs.arg(i));
        if (!section)
            break;
        titles << section->findChild<QLabel *>(u"legalSectionTitle"_qs)->text();
    }
    return titles;
}

// rebuild() is called here because the overrides of this class are reachable from its own
// constructor on.
PrivacyPolicyPage::PrivacyPolicyPage(AppRouter &router, LegalPageToday today, QWidget *parent)
    : LegalPage(router, std::move(today), parent)
{
    setObjectName(u"privacyPolicyPage"_qs);
    rebuild();
}

QString PrivacyPolicyPage::pageTitle() const
{
    return l10n::catalogue().privacyPolicy();
}

QString PrivacyPolicyPage::pageSubtitle() const
{
    return l10n::catalogue().privacyPolicySubtitle();
}

// The order of this list sets both the order on the page and the section numbers.
QList<LegalPage::Section> PrivacyPolicyPage::sections() const
{
    const auto &l = l10n::catalogue();
    return {
        {l.privacySectionCollectionTitle(), l.privacySectionCollectionContent()},
        {l.privacySectionUseTitle(), l.privacySectionUseContent()},
        {l.privacySectionSharingTitle(), l.privacySectionSharingContent()},
        {l.privacySectionSecurityTitle(), l.privacySectionSecurityContent()},
        {l.privacySectionRightsTitle(), l.privacySectionRightsContent()},
        {l.privacySectionCookiesTitle(), l.privacySectionCookiesContent()},
        {l.privacySectionChildrenTitle(), l.privacySectionChildrenContent()},
        {l.privacySectionUpdatesTitle(), l.privacySectionUpdatesContent()},
        {l.privacySectionContactTitle(), l.privacySectionContactContent()},
    };
}

UserAgreementPage::UserAgreementPage(AppRouter &router, LegalPageToday today, QWidget *parent)
    : LegalPage(router, std::move(today), parent)
{
    setObjectName(u"userAgreementPage"_qs);
    rebuild();
}

QString UserAgreementPage::pageTitle() const
{
    return l10n::catalogue().userAgreement();
}

QString UserAgreementPage::pageSubtitle() const
{
    return l10n::catalogue().userAgreementSubtitle();
}

QList<LegalPage::Section> UserAgreementPage::sections() const
{
    const auto &l = l10n::catalogue();
    return {
        {l.agreementSectionScopeTitle(), l.agreementSectionScopeContent()},
        {l.agreementSectionServicesTitle(), l.agreementSectionServicesContent()},
        {l.agreementSectionAccountTitle(), l.agreementSectionAccountContent()},
        {l.agreementSectionConductTitle(), l.agreementSectionConductContent()},
        {l.agreementSectionTradingTitle(), l.agreementSectionTradingContent()},
        {l.agreementSectionFeesTitle(), l.agreementSectionFeesContent()},
        {l.agreementSectionIpTitle(), l.agreementSectionIpContent()},
        {l.agreementSectionDisclaimerTitle(), l.agreementSectionDisclaimerContent()},
        {l.agreementSectionChangesTitle(), l.agreementSectionChangesContent()},
        {l.agreementSectionDisputesTitle(), l.agreementSectionDisputesContent()},
        {l.agreementSectionContactTitle(), l.agreementSectionContactContent()},
    };
}

} // namespace porlu::features::profile

#include "moc_legal_pages.cpp"
