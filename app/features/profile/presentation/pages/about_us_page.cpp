#include "features/profile/presentation/pages/about_us_page.h"

#include "core/async/attempt.h"
#include "core/router/app_router.h"
#include "core/services/url_launcher.h"
#include "core/services/version_check_service.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "core/ui_kit/text_styles.h"

#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace porlu::features::profile {

using namespace core;

namespace {

QColor tint(QColor colour, qreal alpha)
{
    colour.setAlphaF(alpha);
    return colour;
}

QLabel *wrapped(const QString &text, const TextStyleSpec &style, QWidget *parent = nullptr)
{
    QLabel *label = makePlainLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// A box tinted in its accent, with a rounded border of the same colour.
QFrame *tintedBox(const QString &name, QColor accent)
{
    auto *box = new QFrame;
    box->setObjectName(name);
    box->setStyleSheet(u"QFrame#%1{background:%2;border:1px solid %3;border-radius:12px;}"_qs.arg(
        name, tint(accent, 0.08).name(QColor::HexArgb), tint(accent, 0.25).name(QColor::HexArgb)));
    return box;
}

// The application icon in a circle, or the storefront icon when the picture is missing.
class AppIconCircle : public QWidget
{
public:
    explicit AppIconCircle(QWidget *parent = nullptr)
        : QWidget(parent)
        , m_pixmap(QString::fromLatin1(AboutUsPage::kIconResource))
    {
        setObjectName(u"aboutAppIcon"_qs);
        setFixedSize(96, 96);
        if (m_pixmap.isNull()) {
            auto *fallback =
                new IconLabel(u"storefront"_qs, 48, ThemeHelper::themeOf(parent).colorScheme.primary, this);
            fallback->setObjectName(u"aboutAppIconFallback"_qs);
            fallback->setGeometry(24, 24, 48, 48);
        }
    }
    bool showsPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        const AppThemeData theme = ThemeHelper::themeOf(this);
        painter.fillPath(circle, tint(theme.colorScheme.primary, 0.12));
        if (!m_pixmap.isNull()) {
            painter.setClipPath(circle);
            painter.drawPixmap(rect(), m_pixmap);
        }
    }

private:
    QPixmap m_pixmap;
};

// A contact row: icon badge, label over value, and for a row with an action a forward arrow.
class ContactRow : public QFrame
{
public:
    ContactRow(const QString &name, const QString &icon, const QString &label, const QString &value,
               std::function<void()> action, QWidget *parent = nullptr)
        : QFrame(parent)
        , m_action(std::move(action))
    {
        setObjectName(name);
        const AppThemeData theme = ThemeHelper::themeOf(parent);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 8, 0, 8);
        row->addWidget(new IconDisc(icon, 40, 20, tint(theme.colorScheme.primary, 0.12), theme.colorScheme.primary));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(makePlainLabel(
            label, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, theme.colorScheme.onSurfaceVariant)));
        QLabel *valueLabel = makePlainLabel(value, UIText::bodyLarge(this));
        valueLabel->setObjectName(u"contactValue"_qs);
        texts->addWidget(valueLabel);
        row->addLayout(texts, 1);
        if (m_action) {
            row->addWidget(new IconLabel(u"arrow_forward_ios"_qs, 16, theme.colorScheme.onSurfaceVariant, this));
            setCursor(Qt::PointingHandCursor);
            setAccessibleName(label);
        }
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_action && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_action();
    }

private:
    std::function<void()> m_action;
};

QWidget *featureItem(const QString &name, const QString &icon, const QString &title, const QString &description,
                     QColor accent, const QWidget *context)
{
    QFrame *box = tintedBox(name, accent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new IconDisc(icon, 44, 22, tint(accent, 0.16), accent), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    QLabel *heading = wrapped(title, UIText::headingSmall(context));
    heading->setObjectName(u"featureTitle"_qs);
    texts->addWidget(heading);
    texts->addWidget(wrapped(description, UIText::bodyMedium(context)));
    row->addLayout(texts, 1);
    return box;
}

QWidget *missionCard(const QString &name, const QString &icon, const QString &title, const QString &text, QColor accent,
                     const QWidget *context)
{
    QFrame *box = tintedBox(name, accent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    auto *head = new QHBoxLayout;
    head->addWidget(new IconLabel(icon, 22, accent));
    head->addWidget(makePlainLabel(title, UIText::headingSmall(context)), 1);
    column->addLayout(head);
    column->addWidget(wrapped(text, UIText::bodyMedium(context)));
    column->addStretch(1);
    return box;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

MissionVisionRow::MissionVisionRow(QWidget *mission, QWidget *vision, QWidget *parent)
    : QWidget(parent)
    , m_grid(new QGridLayout(this))
    , m_mission(mission)
    , m_vision(vision)
{
    setObjectName(u"missionVisionRow"_qs);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kGap);
    m_grid->setVerticalSpacing(kGap);
    arrange(0);
}

void MissionVisionRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(width());
}

void MissionVisionRow::arrange(int width)
{
    const bool sideBySide = width >= kSideBySideMinWidth;
    if (sideBySide == m_sideBySide && m_grid->count() == 2)
        return;
    m_sideBySide = sideBySide;
    m_grid->removeWidget(m_mission);
    m_grid->removeWidget(m_vision);
    m_grid->addWidget(m_mission, 0, 0);
    m_grid->addWidget(m_vision, sideBySide ? 0 : 1, sideBySide ? 1 : 0);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, sideBySide ? 1 : 0);
}

QString AboutUsPage::officialWebsiteUrl()
{
    return config::AppSettings::webSiteUrl() + u"/official.html"_qs;
}

AboutUsPage::AboutUsPage(AboutUsServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
{
    setObjectName(u"aboutUsPage"_qs);
    const auto &l = l10n::catalogue();
    const AppThemeData theme = ThemeHelper::themeOf(this);
    const QColor primary = theme.colorScheme.primary;
    const QColor secondary = theme.colorScheme.secondary;
    const QColor tertiary = theme.colorScheme.tertiary.isValid() ? theme.colorScheme.tertiary : secondary;
    QPointer<AboutUsPage> self(this);
    const auto launch = [self] {
        if (self)
            self->launchOfficialWebsite();
    };

    auto *hero = new QWidget;
    auto *heroColumn = new QVBoxLayout(hero);
    heroColumn->setAlignment(Qt::AlignHCenter);
    heroColumn->addWidget(new AppIconCircle(this), 0, Qt::AlignHCenter);
    QLabel *name = makePlainLabel(u"Porlu Market"_qs, UIText::headingMedium(this));
    name->setObjectName(u"aboutProductName"_qs);
    heroColumn->addWidget(name, 0, Qt::AlignHCenter);
    QLabel *pill = makePlainLabel(l.c2cTradingPlatform(), themeTextStyle(this, TextStyle::labelMedium, 600, primary));
    pill->setObjectName(u"aboutPlatformPill"_qs);
    pill->setStyleSheet(u"QLabel{background:%1;border-radius:12px;padding:4px 12px;}"_qs.arg(
        tint(primary, 0.12).name(QColor::HexArgb)));
    heroColumn->addWidget(pill, 0, Qt::AlignHCenter);
    QLabel *tagline = wrapped(l.aboutUsHeroTagline(), UIText::bodyMedium(this));
    tagline->setAlignment(Qt::AlignHCenter);
    heroColumn->addWidget(tagline);
    auto *heroCard = new SecondarySectionCard(u"Porlu Market"_qs, u"storefront"_qs, l.c2cTradingPlatform(), hero);
    heroCard->setObjectName(u"aboutHeroCard"_qs);

    auto *company = new QWidget;
    auto *companyColumn = new QVBoxLayout(company);
    companyColumn->setContentsMargins(0, 0, 0, 0);
    companyColumn->setSpacing(12);
    companyColumn->addWidget(wrapped(l.aboutUsCompanyDescription(), UIText::bodyMedium(this)));
    companyColumn->addWidget(wrapped(l.aboutUsMissionDescription(), UIText::bodyMedium(this)));
    auto *companyCard = new SecondarySectionCard(l.aboutUs(), u"work"_qs, std::nullopt, company);
    companyCard->setObjectName(u"aboutCompanyCard"_qs);

    auto *features = new QWidget;
    auto *featureColumn = new QVBoxLayout(features);
    featureColumn->setContentsMargins(0, 0, 0, 0);
    featureColumn->setSpacing(20);
    featureColumn->addWidget(featureItem(u"featureSecure"_qs, u"verified_user"_qs, l.security(),
                                         l.aboutUsFeatureSecureDescription(), primary, this));
    featureColumn->addWidget(featureItem(u"featureFast"_qs, u"flash_on"_qs, l.quickTrade(),
                                         l.aboutUsFeatureFastDescription(), secondary, this));
    featureColumn->addWidget(featureItem(u"featureSupport"_qs, u"support_agent"_qs, l.professionalService(),
                                         l.aboutUsFeatureSupportDescription(), tertiary, this));
    featureColumn->addWidget(featureItem(u"featureProtection"_qs, u"shield"_qs, l.tradeProtection(),
                                         l.aboutUsFeatureProtectionDescription(), primary, this));
    auto *featuresCard = new SecondarySectionCard(l.platformFeatures(), u"star"_qs, std::nullopt, features);
    featuresCard->setObjectName(u"aboutFeaturesCard"_qs);

    auto *missionRow = new MissionVisionRow(
        missionCard(u"missionCard"_qs, u"flag"_qs, l.ourMission(), l.aboutUsMissionCardDescription(), primary, this),
        missionCard(u"visionCard"_qs, u"visibility"_qs, l.ourVision(), l.aboutUsVisionCardDescription(), secondary,
                    this));
    auto *missionSection = new SecondarySectionCard(l.missionAndVision(), u"flag"_qs, std::nullopt, missionRow);
    missionSection->setObjectName(u"aboutMissionCard"_qs);

    auto *contact = new QWidget;
    auto *contactColumn = new QVBoxLayout(contact);
    contactColumn->setContentsMargins(0, 0, 0, 0);
    contactColumn->setSpacing(0);
    contactColumn->addWidget(new ContactRow(u"contactEmailRow"_qs, u"email"_qs, l.email(),
                                            config::ServiceSettings::contactEmail(), {}, contact));
    contactColumn->addWidget(divider());
    contactColumn->addWidget(new ContactRow(u"contactWebsiteRow"_qs, u"public"_qs, l.officialWebsite(),
                                            QUrl(config::AppSettings::webSiteUrl()).host(), launch, contact));
    auto *contactCard = new SecondarySectionCard(l.contactUs(), u"contact_mail"_qs, std::nullopt, contact);
    contactCard->setObjectName(u"aboutContactCard"_qs);

    auto *version = new QWidget;
    auto *versionRow = new QHBoxLayout(version);
    versionRow->addStretch(1);
    m_versionLabel = makePlainLabel(QString(), UIText::bodyMedium(this));
    m_versionLabel->setObjectName(u"aboutVersionLabel"_qs);
    versionRow->addWidget(m_versionLabel);
    auto *bar = new QFrame;
    bar->setFrameShape(QFrame::VLine);
    bar->setFixedHeight(16);
    versionRow->addWidget(bar);
    m_buildLabel = makePlainLabel(QString(), UIText::bodyMedium(this));
    m_buildLabel->setObjectName(u"aboutBuildLabel"_qs);
    versionRow->addWidget(m_buildLabel);
    versionRow->addStretch(1);
    auto *versionCard = new SecondarySectionCard(l.versionInfo(), u"info"_qs, std::nullopt, version);
    versionCard->setObjectName(u"aboutVersionCard"_qs);
    showVersion();

    QPushButton *website = makeOutlinedButton(l.officialWebsite(), this, u"language"_qs);
    website->setObjectName(u"officialWebsiteButton"_qs);
    connect(website, &QPushButton::clicked, this, launch);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SecondaryFlowScaffold::Options options;
    options.title = l.aboutUs();
    options.subtitle = l.aboutUsPageSubtitle();
    options.icon = u"storefront"_qs;
    options.headerActions = {website};
    options.children = {heroCard, companyCard, featuresCard, missionSection, contactCard, versionCard};
    options.onBack = [self] {
        if (self)
            self->m_services.router.pop();
    };
    layout->addWidget(new SecondaryFlowScaffold(std::move(options), this));
    // After the first frame, so the page shows at once and the version fills in when known.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_load.launch(self->loadPackageInfo(), u"AboutUsPage.version"_qs);
    });
}

void AboutUsPage::showVersion()
{
    const auto &l = l10n::catalogue();
    m_versionLabel->setText(l.versionLabel(m_versionText));
    m_buildLabel->setText(l.buildNumberLabel(m_buildNumberText));
}

void AboutUsPage::launchOfficialWebsite()
{
    // The launcher's answer changes nothing on the page.
    m_services.urlLauncher.launch(QUrl(officialWebsiteUrl()));
}

QCoro::Task<> AboutUsPage::loadPackageInfo()
{
    AppVersionService &versions = m_services.versions;
    bool ready = true;
    if (!versions.isInitialized()) {
        auto initialized = co_await m_load.guard(attempt(versions.initialize()));
        ready = initialized.ok();
    }
    if (ready) {
        m_versionText = versions.getVersion();
        m_buildNumberText = versions.getBuildNumber();
    } else {
        m_versionText = u"1.0.0"_qs;
        m_buildNumberText = u"1"_qs;
    }
    showVersion();
    m_load.show(LoadState::content);
}

} // namespace porlu::features::profile

#include "moc_about_us_page.cpp"
