#pragma once

#include <QCoroTask>

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace porlu::core {
class AppRouter;
}

namespace porlu::features::help {

struct HelpCenterServices {
    core::AppRouter *router = nullptr; // none: taps and the back button go nowhere
};

// Side by side, sharing the width equally, from `breakpoint` wide up; stacked below it.
class HelpTwoUp : public QWidget
{
    Q_OBJECT

public:
    HelpTwoUp(int breakpoint, const QList<QWidget *> &children, QWidget *parent = nullptr);
    bool isSideBySide() const;
    // The height the row takes at a width, laid out as it would be there: ancestors size it before it resizes.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_breakpoint;
    QBoxLayout *m_row;
};

// One drawn phone screen of the home-screen guide: the phone with its address bar, app tile, chip and footer.
class HelpPhoneMockup : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPhoneWidth = 150;
    static constexpr int kPhoneHeight = 230;

    HelpPhoneMockup(QString icon, QString chip, QString footer, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QString m_chip;
    QString m_footer;
};

// "/help": quick actions, the FAQ search and the FAQ built from the catalogue; nothing is loaded.
class HelpCenterPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kQuickActionsBreakpoint = 560;
    static constexpr int kPhonesBreakpoint = 620;

    struct FaqAction {
        QString label;
        QString route; // "chatgpt_mcp_guide", or any other word for the seller guidelines
    };
    struct FaqQuestion {
        QString question;
        QString answer;
        bool homeScreenGuide = false;
        std::optional<FaqAction> action;
    };
    struct FaqCategory {
        QString title;
        QString icon;
        QList<FaqQuestion> questions;
    };

    // The FAQ in display order, its texts from the current catalogue.
    static QList<FaqCategory> faqCategories();
    // Per category, the questions whose question or answer holds `text` (any case); all of them for blank text.
    static QList<QList<int>> matchingQuestions(const QList<FaqCategory> &categories, const QString &text);

    explicit HelpCenterPage(HelpCenterServices services, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // Rebuilds the FAQ from the current catalogue and search text (what pull-to-refresh does).
    QCoro::Task<> repaintFaq();

private:
    void rebuildFaq();
    QWidget *buildQuickActionCard(const QString &badge, bool highlighted, const QString &icon, const QString &title,
                                  const QString &objectName, const QString &description);
    QWidget *buildQuestionItem(const FaqQuestion &question, int category, int index, bool expanded);
    QWidget *buildHomeScreenGuide();
    QWidget *buildGuidePlatformSection(const QString &icon, const QString &note, const QStringList &steps,
                                       const QString &title);
    QWidget *buildGuideStep(int number, const QString &text);
    QWidget *buildPhoneMockup(const QString &footer, const QString &chip, const QString &icon, const QString &caption);
    void openQuickAction(bool assistant);
    void openQuestionAction(const QString &route);

    HelpCenterServices m_services;
    QLineEdit *m_search = nullptr;
    QVBoxLayout *m_faq = nullptr;
};

} // namespace porlu::features::help
