// Dialogs and query rows of the console in a 1000x700 window, in English and Thai: the rule dialog of the
// auto-reply page (its fields clear of its scroll bar, its buttons in view), the ratings page's query row, the
// TG activity rows' buttons (View, Edit and End, without a sideways scroll) and the knowledge page's pending
// actions, each wholly inside the window.
#include "admin_test_support.h"

#include "features/admin/framework/admin_data_table.h"
#include "features/admin/operations/auto_reply_config_page.h"
#include "features/admin/shell/admin_navigation_config.h"
#include "features/admin/shell/admin_shell_page.h"

#include "core/ui_kit/app_text_field.h"

#include "localizations_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

constexpr int kDialogsFitWidth = 1000;
constexpr int kDialogsFitHeight = 700;

// Where the widget shows in the window, clipped by every scrolling viewport it sits in.
QRect dialogsFitShownPart(const QWidget *widget)
{
    QRect shown(widget->mapTo(widget->window(), QPoint()), widget->size());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up->parentWidget())
            && static_cast<const QAbstractScrollArea *>(up->parentWidget())->viewport() == up)
            shown &= QRect(up->mapTo(widget->window(), QPoint()), up->size());
    }
    return shown;
}

// The names (or texts) of the shown buttons and fields under `root` that are not wholly in the window.
QStringList dialogsFitOutside(const QWidget *root)
{
    QStringList cut;
    const QRect window = root->window()->rect();
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible()
            || !(qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
                 || qobject_cast<QComboBox *>(widget)))
            continue;
        if (qobject_cast<QLineEdit *>(widget) && qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        const QRect at(widget->mapTo(widget->window(), QPoint()), widget->size());
        if (!window.contains(at) || dialogsFitShownPart(widget) != at
            || widget->width() < widget->minimumSizeHint().width())
            cut << (widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName());
    }
    return cut;
}

// Empty when `button` shows whole in its window with the table unscrolled; else what shows of it.
QString dialogsFitRowButtonCut(const QWidget *button, const AdminDataTable *table)
{
    const QRect shown = dialogsFitShownPart(button);
    if (button->window()->rect().contains(shown) && shown.size() == button->size())
        return {};
    return u"%1: %2 of %3 shown, table %4 in %5"_qs.arg(button->objectName())
        .arg(shown.width())
        .arg(button->width())
        .arg(table->view()->horizontalHeader()->length())
        .arg(table->view()->viewport()->width());
}

} // namespace

class AdminDialogsFitTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

    AdminShellPage *openTab(const QString &locale, AdminNavType tab)
    {
        if (!m_h.start(u"ADMIN"_qs, kDialogsFitWidth, kDialogsFitHeight))
            return nullptr;
        l10n::LocalizationsScope::instance().setLocale(locale);
        AdminShellPage *shell = m_h.openShell();
        if (!shell)
            return nullptr;
        shell->switchToTab(tab);
        return shell;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void cleanup()
    {
        m_h.stop();
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    void locales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("th") << u"th"_qs;
    }

    void theRuleDialogFits_data() { locales_data(); }
    void theRuleDialogFits()
    {
        QFETCH(QString, locale);
        m_h.server.onJson("POST", "/admin/auto-reply/configs/search",
                          R"({"content":[],"totalElements":0,"totalPages":0,"number":0})");
        m_h.server.onJson("GET", "/admin/auto-reply/stats",
                          R"({"totalConfigs":0,"enabledConfigs":0,"disabledConfigs":0,"totalHitCount":0})");
        AdminShellPage *shell = openTab(locale, AdminNavType::autoReplyConfig);
        QVERIFY(shell);
        QPushButton *add = nullptr;
        QTRY_VERIFY((add = shell->findChild<QPushButton *>(u"autoReplyAddButton"_qs)) && add->isVisible());
        QTRY_VERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        AutoReplyConfigDialog *dialog = nullptr;
        const auto shownDialog = [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<AutoReplyConfigDialog *>(top); found && found->isVisible())
                    return found;
            }
            return static_cast<AutoReplyConfigDialog *>(nullptr);
        };
        QTRY_VERIFY((dialog = shownDialog()));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const QRect window(m_h.view->mapToGlobal(QPoint()), m_h.view->size());
        const QRect frame(dialog->mapToGlobal(QPoint()), dialog->size());
        QVERIFY2(frame.height() <= kDialogsFitHeight && frame.width() <= kDialogsFitWidth,
                 qPrintable(u"%1x%2"_qs.arg(frame.width()).arg(frame.height())));
        for (QPushButton *button : {dialog->confirmButton(), dialog->cancelButton()}) {
            QVERIFY(button->isVisible());
            QVERIFY2(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())),
                     qPrintable(button->text()));
        }
        auto *scroll = dialog->findChild<QScrollArea *>();
        QVERIFY(scroll);
        // Every field is wholly beside the scroll bar, never under it: as opened, and once every field shows
        // its error (the body grows and scrolls).
        const auto cutFields = [scroll] {
            QStringList cut;
            const QScrollBar *bar = scroll->verticalScrollBar();
            const int right = bar->isVisible() ? bar->mapTo(scroll, QPoint()).x() : scroll->viewport()->width();
            for (QWidget *field : scroll->widget()->findChildren<QWidget *>()) {
                if (!field->isVisible()
                    || !(qobject_cast<core::AppTextField *>(field) || qobject_cast<QAbstractButton *>(field)))
                    continue;
                const QRect at(field->mapTo(scroll, QPoint()), field->size());
                if (at.left() < 0 || at.right() >= right)
                    cut << u"%1 %2..%3 of %4"_qs.arg(field->objectName()).arg(at.left()).arg(at.right()).arg(right);
            }
            return cut;
        };
        QVERIFY2(cutFields().isEmpty(), qPrintable(cutFields().join(u", "_qs)));
        for (auto *field : scroll->widget()->findChildren<core::AppTextField *>())
            field->setText(QString());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The refused fields show their errors.
        QTRY_VERIFY([&] {
            for (auto *field : scroll->widget()->findChildren<core::AppTextField *>()) {
                if (field->errorText())
                    return true;
            }
            return false;
        }());
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY2(cutFields().isEmpty(), qPrintable(cutFields().join(u", "_qs)));
        for (QPushButton *button : {dialog->confirmButton(), dialog->cancelButton()})
            QVERIFY(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())));
        QVERIFY(dialog->height() <= kDialogsFitHeight);
        dialog->reject();
    }

    void theRatingsQueryRowFits_data() { locales_data(); }
    void theRatingsQueryRowFits()
    {
        QFETCH(QString, locale);
        m_h.server.onJson("POST", "/reviews/search",
                          R"({"content":[],"totalElements":0,"totalPages":0,"number":0,"size":10})");
        m_h.server.onJson("GET", "/reviews/statistics",
                          R"({"totalReviews":0,"unrepliedReviews":0,"averageRating":0,"repliedReviews":0})");
        AdminShellPage *shell = openTab(locale, AdminNavType::ratings);
        QVERIFY(shell);
        QWidget *bar = nullptr;
        QTRY_VERIFY((bar = shell->findChild<QWidget *>(u"adminFilterBar"_qs)) && bar->isVisible());
        QTRY_VERIFY(shell->findChild<QWidget *>(u"reviewFilterReset"_qs)
                    && shell->findChild<QWidget *>(u"reviewFilterReset"_qs)->isVisible());
        QTRY_VERIFY2(dialogsFitOutside(bar).isEmpty(), qPrintable(dialogsFitOutside(bar).join(u", "_qs)));
        if (auto *query = shell->findChild<QWidget *>(u"reviewQueryBar"_qs))
            QTRY_VERIFY2(dialogsFitOutside(query).isEmpty(), qPrintable(dialogsFitOutside(query).join(u", "_qs)));
    }

    void theActivityRowsActionsFit_data() { locales_data(); }
    void theActivityRowsActionsFit()
    {
        QFETCH(QString, locale);
        m_h.server.onJson("POST", "/tg-game/activity/search",
                          R"({"content":[{"id":12,"name":"Night slots","groupId":-1002233,"betAmount":300,)"
                          R"("startTime":"2026-03-10T06:00:00Z","endTime":"2026-03-10T12:00:00Z",)"
                          R"("status":"RUNNING"}],"totalElements":1})");
        m_h.server.onJson("GET", "/tg-game/activity/12/stat",
                          R"({"totalPlayers":17,"totalBet":5100.5,"totalWin":4620,"profit":480.5})");
        AdminShellPage *shell = openTab(locale, AdminNavType::tgActivity);
        QVERIFY(shell);
        QWidget *actions = nullptr;
        const bool found = porlu::test::waitFor(
            [&] { return (actions = shell->findChild<QWidget *>(u"tgActivityActions"_qs)) && actions->isVisible(); });
        QVERIFY(found);
        // Each button whole at its own width, none squeezed by its cell; Edit in view without scrolling.
        QTRY_VERIFY([&] {
            for (auto *button : actions->findChildren<QPushButton *>()) {
                if (button->width() < button->minimumSizeHint().width()
                    || !actions->rect().contains(button->geometry()))
                    return false;
            }
            return actions->width() >= actions->sizeHint().width();
        }());
        // Every row button, End at the row's end too, in view with the table unscrolled: no sideways scroll.
        auto *table = shell->findChild<AdminDataTable *>();
        QVERIFY(table);
        QCOMPARE(table->view()->horizontalScrollBar()->value(), 0);
        for (const char *name : {"tgActivityViewStats", "tgActivityEdit", "tgActivityEnd"}) {
            auto *button = actions->findChild<QPushButton *>(QLatin1String(name));
            QVERIFY2(button, name);
            QTRY_VERIFY2(dialogsFitRowButtonCut(button, table).isEmpty(),
                         qPrintable(dialogsFitRowButtonCut(button, table)));
        }
    }

    void theErrandRowsActionsFit_data() { locales_data(); }
    void theErrandRowsActionsFit()
    {
        QFETCH(QString, locale);
        m_h.server.onJson("POST", "/admin/delivery/deliveryers/search",
                          R"({"content":[{"userId":2101,"displayName":"Lin Hsiao-lin","enabled":true,)"
                          R"("deliveringOrderId":"SO9","deliveryAreas":["Taipei"],"createdAt":"2026-03-10T06:00:00Z",)"
                          R"("updatedAt":"2026-03-10T06:00:00Z"}],"totalElements":1})");
        AdminShellPage *shell = openTab(locale, AdminNavType::deliveryService);
        QVERIFY(shell);
        QToolButton *edit = nullptr;
        QTRY_VERIFY((edit = shell->findChild<QToolButton *>(u"errandEdit_2101"_qs)) && edit->isVisible());
        auto *table = shell->findChild<AdminDataTable *>();
        QVERIFY(table);
        QCOMPARE(table->view()->horizontalScrollBar()->value(), 0);
        // The row's buttons, the last too, in view with the table unscrolled: the columns without data give way.
        for (const QString &name : {u"errandEdit_2101"_qs, u"errandToggle_2101"_qs, u"errandRevoke_2101"_qs}) {
            auto *button = shell->findChild<QToolButton *>(name);
            QVERIFY2(button, qPrintable(name));
            QTRY_VERIFY2(dialogsFitRowButtonCut(button, table).isEmpty(),
                         qPrintable(dialogsFitRowButtonCut(button, table)));
        }
    }

    void thePendingActionsShowWithoutScrolling_data() { locales_data(); }
    void thePendingActionsShowWithoutScrolling()
    {
        QFETCH(QString, locale);
        m_h.server.onJson("GET", "/admin/knowledge", R"({"success":true,"data":[]})");
        m_h.server.onJson("GET", "/admin/knowledge/pending",
                          R"({"success":true,"data":[{"id":7,"question":"How do I return an item I bought?",)"
                          R"("askedBy":"amy","status":"PENDING","createdAt":"2026-03-04T23:06:07Z"}]})");
        m_h.server.onJson("GET", "/admin/knowledge/count", R"({"success":true,"data":0})");
        m_h.server.onJson("GET", "/admin/knowledge/pending/count", R"({"success":true,"data":1})");
        AdminShellPage *shell = openTab(locale, AdminNavType::knowledgeManagement);
        QVERIFY(shell);
        auto *tabs = shell->findChild<QTabWidget *>();
        QVERIFY(tabs);
        tabs->setCurrentWidget(shell->findChild<QWidget *>(u"pendingTab"_qs));
        QWidget *actions = nullptr;
        QTRY_VERIFY((actions = shell->findChild<QWidget *>(u"pendingActions_7"_qs)) && actions->isVisible());
        QTRY_VERIFY2(dialogsFitOutside(actions).isEmpty(), qPrintable(dialogsFitOutside(actions).join(u", "_qs)));
        // A table still wider than its room has its strip right under its rows.
        for (AdminDataTable *table : shell->findChildren<AdminDataTable *>()) {
            if (!table->isVisible() || !table->scrollbar()->isVisible())
                continue;
            const QTableView *view = table->view();
            const int rowsBottom = view->mapTo(table, QPoint(0, view->viewport()->y())).y()
                                   + view->horizontalHeader()->height() + view->verticalHeader()->length();
            QVERIFY2(table->scrollbar()->y() - rowsBottom < 24,
                     qPrintable(u"%1 below %2"_qs.arg(table->scrollbar()->y()).arg(rowsBottom)));
        }
    }
};

QTEST_MAIN(AdminDialogsFitTest)
#include "tst_admin_dialogs_fit.moc"
