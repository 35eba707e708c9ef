#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace porlu::core {
class AppRouter;
} // namespace porlu::core

namespace porlu::features::profile {

// Today's local date, asked at every build of a legal page; tests hand in a fixed one.
using LegalPageToday = std::function<QDate()>;

// The frame both legal pages share: the secondary scaffold with one card of numbered sections and the date
// line of today, all from the catalogue, built again when the language changes.
class LegalPage : public QWidget
{
    Q_OBJECT

public:
    struct Section {
        QString title;
        QString content;
    };

    // The date line of the day in the current language, without leading zeros.
    static QString dateLine(QDate day);

    // The titles of the shown sections, in order.
    QStringList sectionTitles() const;

protected:
    LegalPage(core::AppRouter &router, LegalPageToday today, QWidget *parent);
    // Builds the page again in the current language.
    void rebuild();

    virtual QString pageTitle() const = 0;
    virtual QString pageSubtitle() const = 0;
    virtual QString pageIcon() const = 0;
    virtual QString cardIcon() const = 0;
    virtual QList<Section> sections() const = 0;

private:
    core::AppRouter &m_router;
    LegalPageToday m_today;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_content = nullptr;
};

// The privacy policy in nine sections.
class PrivacyPolicyPage : public LegalPage
{
    Q_OBJECT

public:
    explicit PrivacyPolicyPage(core::AppRouter &router, LegalPageToday today = {}, QWidget *parent = nullptr);

protected:
    QString pageTitle() const override;
    QString pageSubtitle() const override;
    QString pageIcon() const override { return QStringLiteral("privacy_tip"); }
    QString cardIcon() const override { return QStringLiteral("description"); }
    QList<Section> sections() const override;
};

// The user agreement in eleven sections.
class UserAgreementPage : public LegalPage
{
    Q_OBJECT

public:
    explicit UserAgreementPage(core::AppRouter &router, LegalPageToday today = {}, QWidget *parent = nullptr);

protected:
    QString pageTitle() const override;
    QString pageSubtitle() const override;
    QString pageIcon() const override { return QStringLiteral("gavel"); }
    QString cardIcon() const override { return QStringLiteral("article"); }
    QList<Section> sections() const override;
};

} // namespace porlu::features::profile
