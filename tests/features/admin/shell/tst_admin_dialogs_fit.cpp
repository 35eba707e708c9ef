// Dialogs and query rows of the console in a 1000x700 window, in English and Thai: the rule dialog of the
// auto-reply page (its fields clear of its scroll bar, its buttons in view), the ratings page's query row, the
// TG activity rows' buttons (View, Edit and End, without a sideways scroll) and the knowledge page's pending
// actions, each wholly inside the window; the row widgets of the markets, knowledge, ratings, auto-reply and
// staking tables at 1000 and 1400 wide, the chain-hash dialog after a refusal and the Create Store form's errors.
#include "admin_test_support.h"

#include "features/admin/finance/money_flow_hash_dialog.h"
#include "features/admin/framework/admin_data_table.h"
#include "features/admin/framework/admin_form_dialog.h"
#include "features/admin/operations/auto_reply_config_page.h"
#include "features/admin/shell/admin_navigation_config.h"
#include "features/admin/shell/admin_shell_page.h"

#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"

#include "localizations_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace porlu;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;

namespace {

// The size openTab() starts the session window with. The row-widget test passes its own width,
// 1000 or 1400, and shares just the height. The rule dialog test also uses both numbers as the
// upper bounds of its dialog.
constexpr int kDialogsFitWidth = 1000;
constexpr int kDialogsFitHeight = 700;

// Where the widget shows in the window, clipped by every scrolling viewport it sits in.
QRect dialogsFitShownPart(const QWidget *widget)
{
    // The walk starts from the widget's full rectangle in window coordinates and can only shrink
    // it. The window's own edge is not applied here, so callers compare the result with the window
    // rectangle themselves. A button 100 wide at x 950, inside a viewport that ends at x 1000,
    // comes back 50 wide.
    QRect shown(widget->mapTo(widget->window(), QPoint()), widget->size());
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        // A parent clips only when it is the viewport of the scroll area right above it. A scroll
        // area's other children, such as its scroll bars, are not cut by the viewport, so the test
        // is on viewport() and not merely on having a scroll area for a parent. Nested scroll
        // areas each take their share, since the loop goes on after a match.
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
    // The search goes through all depths but leaves out `root` itself. With nothing shown under
    // `root` the list is empty, which reads the same as everything fitting, so callers first wait
    // for a known widget to be visible.
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible()
            || !(qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
                 || qobject_cast<QComboBox *>(widget)))
            continue;
        // The line edit inside an editable combo box is skipped, because the combo box around it
        // is judged as a whole.
        if (qobject_cast<QLineEdit *>(widget) && qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        // Three ways to be cut: past the window's edge, clipped by a scrolling viewport, or laid
        // out narrower than its minimum size hint. The last catches a button that lies wholly in
        // view but has been squeezed until its text no longer fits.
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
    // Visibility is not checked here, so the caller must know that the button is shown. A button
    // scrolled wholly out of its viewport leaves a null rectangle, which contains() rejects, so it
    // is reported with 0 shown.
    const QRect shown = dialogsFitShownPart(button);
    if (button->window()->rect().contains(shown) && shown.size() == button->size())
        return {};
    // The last two numbers tell why a button is cut: the header's length is the sum of the column
    // widths, and when it exceeds the viewport's width the table needs a sideways scroll.
    // "tgActivityEnd: 40 of 60 shown, table 1100 in 980" means the columns run 120 pixels past the
    // view.
    return u"%1: %2 of %3 shown, table %4 in %5"_qs.arg(button->objectName())
        .arg(shown.width())
        .arg(button->width())
        .arg(table->view()->horizontalHeader()->length())
        .arg(table->view()->viewport()->width());
}

// What of the table's row widgets (their buttons, chips, times) does not show whole with the table unscrolled:
// each cut one named, with how much of it shows.
QStringList dialogsFitRowWidgetsCut(const AdminDataTable *table)
{
    QStringList cut;
    const QTableView *view = table->view();
    const QRect window = table->window()->rect();
    // Goes by the model's rows and columns and asks the view for the widget set on each cell.
    // Cells without one give null and are passed over, so a table whose rows have not arrived
    // yields an empty list; callers wait for a named row widget before they trust the result.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            QWidget *cell = view->indexWidget(view->model()->index(row, column));
            if (!cell || !cell->isVisible())
                continue;
            // The cell's own widget is judged along with the visible buttons and labels inside it.
            // findChildren() does not return the cell itself, so a cell that is a lone button or
            // label is listed once.
            QList<QWidget *> parts{cell};
            for (QWidget *part : cell->findChildren<QWidget *>()) {
                if (part->isVisible() && (qobject_cast<QAbstractButton *>(part) || qobject_cast<QLabel *>(part)))
                    parts << part;
            }
            for (const QWidget *part : std::as_const(parts)) {
                const QRect shown = dialogsFitShownPart(part);
                const auto *label = qobject_cast<const QLabel *>(part);
                // A part can show whole and still be too narrow for its content. A chip that wants
                // 72 pixels but is laid out at 60 has all its 60 pixels in view, yet its text is
                // cut. A word-wrapped label inside a cell is let off, since it may flow onto more
                // lines; the cell's own widget is always held to its size hint.
                const bool squeezed =
                    (part == cell || qobject_cast<const QAbstractButton *>(part) || (label && !label->wordWrap()))
                    && part->width() < part->sizeHint().width();
                if (!window.contains(shown) || shown.size() != part->size() || squeezed) {
                    // Labels often carry no object name, so their text stands in for it; other
                    // unnamed widgets fall back on their class name.
                    const QString name =
                        part->objectName().isEmpty()
                            ? (label ? label->text() : QString::fromLatin1(part->metaObject()->className()))
                            : part->objectName();
                    cut << u"%1 (row %2, column %3): %4 of %5 shown, %6 wanted"_qs.arg(name)
                               .arg(row)
                               .arg(column)
                               .arg(shown.width())
                               .arg(part->width())
                               .arg(part->sizeHint().width());
                }
            }
        }
    }
    return cut;
}

QByteArray dialogsFitMarket(int id, const char *status)
{
    // One market as a JSON object, to be joined with commas into a page of results. The id goes
    // into the title as well, so two markets can be told apart on screen. `status` is pasted in
    // unescaped and must be plain text.
    return "{\"id\":" + QByteArray::number(id) + ",\"title\":\"Who wins the league final " + QByteArray::number(id)
           + "\",\"type\":\"BINARY\",\"status\":\"" + status
           + "\",\"category\":\"SPORTS\",\"creatorId\":1004,\"creatorUsername\":\"admin\",\"totalPool\":1250.5,"
             "\"totalParticipants\":17,\"startTime\":\"2026-01-02T03:04:05Z\",\"endTime\":\"2026-02-02T03:04:05Z\","
             "\"options\":[{\"id\":1,\"description\":\"Yes\"},{\"id\":2,\"description\":\"No\"}]}";
}

QByteArray dialogsFitStake(const char *id, const char *status, const char *extra)
{
    // The first piece is wrapped in a QByteArray because two C strings cannot be added with +.
    // `extra` lands right after the last field, so it must be empty or bring its own leading
    // comma, as in ,"unfreezeCompleteTime":"...".
    return QByteArray("{\"id\":\"") + id + "\",\"userId\":1005,\"amount\":1250.5,\"currency\":\"USDT\",\"status\":\""
           + status
           + "\",\"earnedRewards\":1.5,\"applyTime\":\"2026-01-09T14:30:00Z\",\"startTime\":\"2026-01-10T00:00:00Z\","
             "\"lastSettleTime\":\"2026-12-31T00:00:00Z\""
           + extra + "}";
}

} // namespace

// Each test puts its canned replies on the harness's server first, then starts a session, opens
// the shell on one tab, waits for a widget that proves the data is in, and only then measures. The
// harness is shared by the whole class: initialised once, then started by each data row and
// stopped in cleanup(). The geometry checks mostly go through the QTRY macros, because layouts
// settle over several passes of the event loop. Tests that open a dialog close it by rejecting it
// or leave it to the harness's stop.
class AdminDialogsFitTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

    AdminShellPage *openTab(const QString &locale, AdminNavType tab)
    {
        // Gives null when the session does not start or the shell does not open, so each caller
        // verifies the pointer before using it.
        if (!m_h.start(u"ADMIN"_qs, kDialogsFitWidth, kDialogsFitHeight))
            return nullptr;
        // The locale is set before the shell is opened, so the pages are built with the texts
        // whose widths are to be measured.
        l10n::LocalizationsScope::instance().setLocale(locale);
        AdminShellPage *shell = m_h.openShell();
        if (!shell)
            return nullptr;
        // The page's data may arrive after this returns. Callers look for their widgets with a
        // retrying wait, not with a single lookup.
        shell->switchToTab(tab);
        return shell;
    }

private Q_SLOTS:
    // When this fails Qt Test runs none of the test functions, so they can take an initialised
    // harness for granted.
    void initTestCase() { QVERIFY(m_h.initialise()); }
    // Qt Test calls this after every data row, also after a failed one, so an early return from a
    // QVERIFY still stops the session.
    void cleanup()
    {
        m_h.stop();
        // The localization scope is a process-wide singleton; without this reset a Thai row would
        // leave its language to the next test.
        l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Shared rows, not a test: Qt Test does not run slots whose names end in _data by themselves.
    // The tests that need one run per language call this from their own _data slot, where the
    // column and rows go into that test's table.
    void locales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("th") << u"th"_qs;
    }

    // Each table's row widgets, the buttons at the row's end too, whole and in view with no sideways scroll, and
    // no chip or time of theirs cut: the markets (close, settle, cancel), the knowledge entries (delete), the
    // ratings (delete), the auto-reply rules (toggle, edit, delete) and the staking orders (a status, a time).
    void rowWidgetsShowWithoutScrolling_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button"); // a row widget that shows once the rows are in
        // The button names end in the ids of the replies canned in the test below: marketSettle_9
        // needs market 9, the CLOSED one, and stakeDetail_STK1 needs the order STK1. Change an id
        // in a reply and the wait for its button runs out, so the two must change together.
        const QList<std::tuple<const char *, AdminNavType, QString>> pages{
            {"markets", AdminNavType::bettingMarkets, u"marketSettle_9"_qs},
            {"knowledge", AdminNavType::knowledgeManagement, u"knowledgeDelete_k-1"_qs},
            {"ratings", AdminNavType::ratings, u"reviewDelete_11"_qs},
            {"auto-reply", AdminNavType::autoReplyConfig, u"autoReplyDelete_1"_qs},
            {"staking", AdminNavType::stakes, u"stakeDetail_STK1"_qs},
        };
        for (const auto &[name, tab, button] : pages) {
            for (const char *locale : {"en", "th"}) {
                // Five pages in two languages at two widths make 20 rows, named like "markets th
                // 1400". The tab travels as an int and is cast back to AdminNavType in the test.
                for (const int width : {1000, 1400})
                    QTest::addRow("%s %s %d", name, locale, width)
                        << QString::fromLatin1(locale) << width << int(tab) << button;
            }
        }
    }
    void rowWidgetsShowWithoutScrolling()
    {
        QFETCH(QString, locale);
        QFETCH(int, width);
        QFETCH(int, tab);
        QFETCH(QString, button);
        // The replies of all five pages are set for every row, whichever tab it opens; the tab
        // decides which of them are asked for. This keeps the data table down to a name, a tab and
        // a button.
        m_h.server.onJson("POST", "/markets/search",
                          "{\"content\":[" + dialogsFitMarket(7, "OPEN") + "," + dialogsFitMarket(9, "CLOSED")
                              + "],\"totalElements\":2}");
        m_h.server.onJson(
            "GET", "/admin/knowledge",
            R"({"success":true,"data":[{"id":"k-1","title":"Returns within seven days of delivery",)"
            R"("content":"A buyer may return an item within seven days of delivery when it arrived damaged.",)"
            R"("source":"FAQ","createdAt":"2026-01-02 03:04"}]})");
        m_h.server.onJson("GET", "/admin/knowledge/pending", R"({"success":true,"data":[]})");
        m_h.server.onJson("GET", "/admin/knowledge/count", R"({"success":true,"data":1})");
        m_h.server.onJson("GET", "/admin/knowledge/pending/count", R"({"success":true,"data":0})");
        m_h.server.onJson(
            "POST", "/reviews/search",
            R"({"content":[{"id":11,"reviewerId":1001,"reviewedUserId":1002,"productId":5001,"orderId":"SO20295",)"
            R"("rating":2,"comment":"The parcel came late and the box was open","isAnonymous":false,)"
            R"("isReplied":false,"createdAt":"2026-01-02T08:00:00Z","updatedAt":"2026-01-03T08:00:00Z"}],)"
            R"("totalElements":1})");
        m_h.server.onJson("GET", "/reviews/statistics",
                          R"({"totalReviews":1,"unrepliedReviews":1,"averageRating":2,"repliedReviews":0})");
        m_h.server.onJson("POST", "/admin/auto-reply/configs/search",
                          R"({"content":[{"id":1,"name":"Shipping fees","description":"FAQ","keyword":"shipping",)"
                          R"("replyContent":"Orders over 500 ship free","priority":5,"enabled":true,"hitCount":7,)"
                          R"("lastHitTime":"2026-12-01T08:00:00Z","createdAt":"2026-10-01T08:00:00Z",)"
                          R"("updatedAt":"2026-11-01T08:00:00Z"}],"totalElements":1,"totalPages":1,"number":0})");
        m_h.server.onJson("GET", "/admin/auto-reply/stats",
                          R"({"totalConfigs":1,"enabledConfigs":1,"disabledConfigs":0,"totalHitCount":7})");
        // A completed order first: the longer status and the time in bold of the orders in progress come later.
        m_h.server.onJson(
            "POST", "/staking/search",
            "{\"content\":[" + dialogsFitStake("STK2", "COMPLETED", R"(,"unfreezeCompleteTime":"2026-06-01T00:00:00Z")")
                + "," + dialogsFitStake("STK1", "STAKING", R"(,"nextExpectedSettleTime":"2027-01-01T00:00:00Z")")
                + "],\"totalElements\":2}");
        // Starts the session itself instead of through openTab(), which is bound to the 1000 pixel
        // width. The order is the same: session, locale, shell, tab.
        if (!m_h.start(u"ADMIN"_qs, width, kDialogsFitHeight))
            QFAIL("no session");
        l10n::LocalizationsScope::instance().setLocale(locale);
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType(tab));
        QWidget *shown = nullptr;
        // The lookup is inside the retried expression, so it is repeated until the row widget
        // exists and is shown. A lookup done once before the wait could keep a null pointer for
        // good.
        QTRY_VERIFY((shown = shell->findChild<QWidget *>(button)) && shown->isVisible());
        AdminDataTable *table = nullptr;
        // Climbs from the row widget to the table that holds it. A page may have more than one
        // table, and the first one found under the shell need not be the one with these rows.
        for (QWidget *up = shown; up && !table; up = up->parentWidget())
            table = qobject_cast<AdminDataTable *>(up);
        QVERIFY(table);
        // Measuring starts only after the table has counted two width requests, so that the checks
        // below do not judge the state after its first one.
        QTRY_VERIFY(table->widthRequests() >= 2);
        // The clipping helpers measure the table where it stands. At scroll position 0 "in view"
        // means in view as the page opened; with a scrolled table the last buttons could pass
        // while the first columns were hidden.
        QCOMPARE(table->view()->horizontalScrollBar()->value(), 0);
        // The list is computed anew at each retry, and again for the message, which therefore
        // names the parts that are cut at the end of the wait.
        QTRY_VERIFY2(dialogsFitRowWidgetsCut(table).isEmpty(),
                     qPrintable(dialogsFitRowWidgetsCut(table).join(u"; "_qs)));
        // A separate check, since all row widgets can be in view while a column without widgets
        // still runs past the edge. The message gives the table's width and the room it had.
        QVERIFY2(!table->hasHorizontalScroll() && !table->scrollbar()->isVisible(),
                 qPrintable(u"table %1 in %2"_qs.arg(table->tableWidth()).arg(table->viewportWidth())));
    }

    // A chain hash refused, in the dialog (not a hash) or by the server: the field keeps its height, the reason
    // shows whole under it, the dialog stays inside the window, and the toast of a server's refusal covers
    // neither the dialog's first lines nor the field's own error.
    void aRefusedHashKeepsTheDialogReadable_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("byServer");
        // Two languages, each with both kinds of refusal: four rows.
        for (const char *locale : {"en", "th"}) {
            QTest::addRow("%s, not a hash", locale) << QString::fromLatin1(locale) << false;
            QTest::addRow("%s, refused by the server", locale) << QString::fromLatin1(locale) << true;
        }
    }
    void aRefusedHashKeepsTheDialogReadable()
    {
        QFETCH(QString, locale);
        QFETCH(bool, byServer);
        m_h.server.onJson(
            "POST", "/withdraws/search",
            R"({"content":[{"id":"WA1","userId":42,"amount":100,"fee":1,"currency":"USDT","protocolEnum":"BEP20",)"
            R"("toAddress":"TAddrWA1","status":"PENDING","createdAt":"2026-01-21T09:30:00Z",)"
            R"("updatedAt":"2026-01-21T09:31:00Z"}],"totalElements":1})");
        // The details are long on purpose for this check: they have to wrap over several lines,
        // which is what pushes the field and the buttons about. The 409 is used only by the row
        // that enters a full hash.
        m_h.server.onJson(
            "POST", "/withdraws/WA1/complete",
            R"({"message":"Bad","details":"This transaction hash was already used by another withdrawal. )"
            R"(Check the hash on the chain explorer, make sure it pays the address of this withdrawal with its )"
            R"(amount, and enter the hash of that payment."})",
            409);
        AdminShellPage *shell = openTab(locale, AdminNavType::withdraws);
        QVERIFY(shell);
        QToolButton *complete = nullptr;
        QTRY_VERIFY((complete = shell->findChild<QToolButton *>(u"withdrawComplete_WA1"_qs)) && complete->isVisible());
        QTest::mouseClick(complete, Qt::LeftButton);
        MoneyFlowHashDialog *dialog = nullptr;
        // The dialog is a window of its own, so it is looked for among the application's top-level
        // widgets. The lambda runs again at each retry and leaves `dialog` set for the lines that
        // follow.
        QTRY_VERIFY([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<MoneyFlowHashDialog *>(top); found && found->isVisible())
                    dialog = found;
            }
            return dialog != nullptr;
        }());
        // Sizes are read only after the window is exposed; before that the layout may not have
        // given the field its real height.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The height before any refusal, kept as the floor for the check after it: an error text
        // that takes its room from the field would make it shrink below this.
        const int fieldHeight = dialog->hashField()->height();
        const QString hash = u"ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12"_qs;
        // The full value is 64 characters long. The other row types only the first 40, so that the
        // dialog's own check refuses it.
        QTest::keyClicks(dialog->hashField(), byServer ? hash : hash.left(40));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QLabel *problem = dialog->problemLabel();
        QTRY_VERIFY(problem->isVisible());
        // The toast is awaited apart from the error label, as the two need not appear in the same
        // pass. The geometry check at the end reads the toast through this pointer's source and
        // relies on it being there.
        if (byServer)
            QTRY_VERIFY(core::AppToast::current(dialog));
        // Laid out: the field as tall as before, the reason whole under it, the buttons below.
        QTRY_VERIFY2(dialog->hashField()->height() >= fieldHeight,
                     qPrintable(u"%1 of %2"_qs.arg(dialog->hashField()->height()).arg(fieldHeight)));
        // heightForWidth() is the height the wrapped text needs at the label's present width. A
        // label lower than that would hide its last lines although its rectangle lies wholly
        // inside the dialog.
        QTRY_VERIFY2(problem->height() >= problem->heightForWidth(problem->width()),
                     qPrintable(u"%1 of %2"_qs.arg(problem->height()).arg(problem->heightForWidth(problem->width()))));
        // The dialog is its own window, so here the helper measures buttons and fields against the
        // dialog's rectangle, not the console's.
        QVERIFY2(dialogsFitOutside(dialog).isEmpty(), qPrintable(dialogsFitOutside(dialog).join(u", "_qs)));
        // Dialog and console are separate windows and can be compared only in screen coordinates.
        // frameGeometry() counts the title bar and borders too, so these must also lie over the
        // console.
        const QRect window(m_h.view->mapToGlobal(QPoint()), m_h.view->size());
        QVERIFY(window.contains(dialog->frameGeometry()));
        const QRect reason(problem->mapTo(dialog, QPoint()), problem->size());
        QVERIFY(dialog->rect().contains(reason));
        // The reason must end above the confirm button; lying inside the dialog alone would still
        // allow the two to overlap.
        QVERIFY(reason.bottom() < dialog->confirmButton()->mapTo(dialog, QPoint()).y());
        if (!byServer)
            return;
        // The toast stands clear of the title, of every line above the field, of the field and of its error.
        const QRect toast = core::AppToast::current(dialog)->geometry();
        QStringList covered;
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            // The toast's own labels are left out, as they would always lie under the toast's
            // rectangle. So are labels that belong to another window whose parent is the dialog.
            if (!label->isVisible() || label->window() != dialog
                || qobject_cast<core::AppToastWidget *>(label->parentWidget()))
                continue;
            const QRect at(label->mapTo(dialog, QPoint()), label->size());
            // Labels that end at or above the bottom of the reason count: the title, the lines
            // over the field and the reason itself. The toast may lie over anything lower down.
            if (at.bottom() <= reason.bottom() && at.intersects(toast))
                covered << label->text();
        }
        if (toast.intersects(QRect(dialog->hashField()->mapTo(dialog, QPoint()), dialog->hashField()->size())))
            covered << u"the field"_qs;
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(u" | "_qs)));
    }

    // The Create Store form: a field's error shows in view when Save finds it, the e-mail's at the form's end
    // too; a server's refusal of the owner leaves the owner's own error uncovered by the toast.
    void theStoreFormShowsItsErrors_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("byServer");
        for (const char *locale : {"en", "th"}) {
            QTest::addRow("%s, the e-mail left empty", locale) << QString::fromLatin1(locale) << false;
            QTest::addRow("%s, the owner refused", locale) << QString::fromLatin1(locale) << true;
        }
    }
    void theStoreFormShowsItsErrors()
    {
        QFETCH(QString, locale);
        QFETCH(bool, byServer);
        m_h.server.onJson("POST", "/admin/stores/search", R"({"content":[],"totalElements":0})");
        // Reached when the form's own checks let Save through. The row that leaves the e-mail
        // empty is expected to be refused before this reply matters.
        m_h.server.onJson("POST", "/admin/stores", R"({"message":"User not found"})", 404);
        AdminShellPage *shell = openTab(locale, AdminNavType::stores);
        QVERIFY(shell);
        QPushButton *create = nullptr;
        QTRY_VERIFY((create = shell->findChild<QPushButton *>(u"storeCreateButton"_qs)) && create->isVisible());
        QTest::mouseClick(create, Qt::LeftButton);
        FormDialog *form = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<FormDialog *>(top); found && found->isVisible())
                    form = found;
            }
            return form != nullptr;
        }());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Kept for the failure message further down, which shows the frame as opened next to the
        // frame after the errors appeared.
        const QRect opened = form->frameGeometry();
        // Fills every field the test uses except the e-mail, so that in the first row the e-mail
        // is the one left to refuse.
        for (const auto &[key, text] :
             std::initializer_list<std::pair<QString, QString>>{{u"ownerUserId"_qs, u"12"_qs},
                                                                {u"name"_qs, u"Durian"_qs},
                                                                {u"description"_qs, u"Spiky fruit"_qs},
                                                                {u"address"_qs, u"No. 2 Road"_qs},
                                                                {u"phone"_qs, u"0933"_qs}})
            form->textField(key)->setText(text);
        // With the e-mail filled in as well, what remains to be refused is the owner, by the
        // server's 404.
        if (byServer)
            form->textField(u"email"_qs)->setText(u"d@example.com"_qs);
        QTest::mouseClick(form->saveButton(), Qt::LeftButton);
        // The e-mail stands at the form's end and the owner is the field the server does not know,
        // so the two rows look for the error in different places of the form.
        core::AppTextField *refused = form->textField(byServer ? u"ownerUserId"_qs : u"email"_qs);
        QTRY_VERIFY(refused->errorText());
        // The error's widget is looked up once the field has an error text, then awaited until it
        // shows.
        QWidget *error = refused->findChild<QWidget *>(u"appTextFieldError"_qs);
        QVERIFY(error);
        QTRY_VERIFY(error->isVisible());
        // Empty when nothing of the error is clipped by a viewport; else a text such as "300x8 of
        // 300x18 in view". This is what fails when the form does not scroll to the refused field.
        const auto errorCut = [error] {
            const QRect shown = dialogsFitShownPart(error);
            return shown.size() == error->size() ? QString()
                                                 : u"%1x%2 of %3x%4 in view"_qs.arg(shown.width())
                                                       .arg(shown.height())
                                                       .arg(error->width())
                                                       .arg(error->height());
        };
        QTRY_VERIFY2(errorCut().isEmpty(), qPrintable(errorCut()));
        const QRect window(m_h.view->mapToGlobal(QPoint()), m_h.view->size());
        // arg() fills the lowest-numbered placeholder first, not the next one in reading order.
        // The present frame therefore comes first in the chain for %1 to %4, though the text
        // starts with the opened frame, %5 to %8.
        QVERIFY2(window.contains(form->frameGeometry()),
                 qPrintable(u"opened %5,%6 %7x%8, now %1,%2 %3x%4, fields %9"_qs.arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())
                                .arg(opened.x())
                                .arg(opened.y())
                                .arg(opened.width())
                                .arg(opened.height())
                                .arg(form->content()->height())));
        // A toast is expected in both rows, also when the form itself refuses the empty e-mail.
        QTRY_VERIFY(core::AppToast::current(form));
        const QRect toast = core::AppToast::current(form)->geometry();
        const QRect at(error->mapTo(form, QPoint()), error->size());
        QVERIFY2(!toast.intersects(at), qPrintable(u"toast %1,%2 %3x%4 over the error at %5,%6"_qs.arg(toast.x())
                                                       .arg(toast.y())
                                                       .arg(toast.width())
                                                       .arg(toast.height())
                                                       .arg(at.x())
                                                       .arg(at.y())));
        // Closes the form, so that the next row's search through the top-level widgets does not
        // come upon this one.
        form->reject();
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
        // A mouse click on a disabled button does nothing, so the wait for the enabled state has
        // to come before the click.
        QTRY_VERIFY(add->isEnabled());
        QTest::mouseClick(add, Qt::LeftButton);
        AutoReplyConfigDialog *dialog = nullptr;
        // Gives null while the dialog is not up, so it can be retried. The cast on the last return
        // gives both returns the same type, which the lambda's deduced return type requires.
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
            // The buttons are mapped to the dialog and compared with its rectangle; isVisible()
            // alone would stay true for a button laid out past the dialog's edge.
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
            // The limit is the left edge of the scroll bar when it shows, else the width of the
            // viewport, both measured from the scroll area's left.
            const int right = bar->isVisible() ? bar->mapTo(scroll, QPoint()).x() : scroll->viewport()->width();
            for (QWidget *field : scroll->widget()->findChildren<QWidget *>()) {
                // Only sideways room is judged here. A field scrolled out of view above or below
                // is still checked, since isVisible() stays true for it.
                if (!field->isVisible()
                    || !(qobject_cast<core::AppTextField *>(field) || qobject_cast<QAbstractButton *>(field)))
                    continue;
                const QRect at(field->mapTo(scroll, QPoint()), field->size());
                // QRect::right() is the last pixel inside, left + width - 1, hence >= and not >.
                // With the bar at x 300 a field from 0 that is 300 wide ends at 299 and passes;
                // one pixel wider ends at 300 and is cut.
                if (at.left() < 0 || at.right() >= right)
                    cut << u"%1 %2..%3 of %4"_qs.arg(field->objectName()).arg(at.left()).arg(at.right()).arg(right);
            }
            return cut;
        };
        QVERIFY2(cutFields().isEmpty(), qPrintable(cutFields().join(u", "_qs)));
        // Emptying every text field makes the confirm below a refused one, which brings up the
        // error texts and makes the body taller.
        for (auto *field : scroll->widget()->findChildren<core::AppTextField *>())
            field->setText(QString());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        // The refused fields show their errors.
        QTRY_VERIFY([&] {
            // One field with an error is enough to know that the refusal has been handled; the
            // number of fields that must be filled is not fixed here.
            for (auto *field : scroll->widget()->findChildren<core::AppTextField *>()) {
                if (field->errorText())
                    return true;
            }
            return false;
        }());
        // A refused confirm must leave the dialog open; the geometry checks after this need it on
        // screen.
        QVERIFY(dialog->isVisible());
        // The same check again after the errors, retried because the scroll bar may appear only
        // once the taller body has been laid out.
        QTRY_VERIFY2(cutFields().isEmpty(), qPrintable(cutFields().join(u", "_qs)));
        // The taller body has to be taken up by scrolling: the buttons stay inside the dialog and
        // the dialog stays within the 700 pixels.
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
        // The reset button must be shown before anything is measured, since dialogsFitOutside()
        // passes over hidden widgets and would report nothing for a row that is not yet complete.
        QTRY_VERIFY(shell->findChild<QWidget *>(u"reviewFilterReset"_qs)
                    && shell->findChild<QWidget *>(u"reviewFilterReset"_qs)->isVisible());
        QTRY_VERIFY2(dialogsFitOutside(bar).isEmpty(), qPrintable(dialogsFitOutside(bar).join(u", "_qs)));
        // This bar is checked only when the page has one; without it the filter bar's check stands
        // alone.
        if (auto *query = shell->findChild<QWidget *>(u"reviewQueryBar"_qs))
            QTRY_VERIFY2(dialogsFitOutside(query).isEmpty(), qPrintable(dialogsFitOutside(query).join(u", "_qs)));
    }

    void theActivityRowsActionsFit_data() { locales_data(); }
    void theActivityRowsActionsFit()
    {
        QFETCH(QString, locale);
        // A single running activity with the id 12; the reply for its figures below carries the
        // same id in its path.
        m_h.server.onJson("POST", "/tg-game/activity/search",
                          R"({"content":[{"id":12,"name":"Night slots","groupId":-1002233,"betAmount":300,)"
                          R"("startTime":"2026-03-10T06:00:00Z","endTime":"2026-03-10T12:00:00Z",)"
                          R"("status":"RUNNING"}],"totalElements":1})");
        m_h.server.onJson("GET", "/tg-game/activity/12/stat",
                          R"({"totalPlayers":17,"totalBet":5100.5,"totalWin":4620,"profit":480.5})");
        AdminShellPage *shell = openTab(locale, AdminNavType::tgActivity);
        QVERIFY(shell);
        QWidget *actions = nullptr;
        // The lambda leaves the found widget in `actions`. The result is kept in a variable and
        // verified on its own line, so a timeout stops the test before the pointer is used.
        const bool found = porlu::test::waitFor(
            [&] { return (actions = shell->findChild<QWidget *>(u"tgActivityActions"_qs)) && actions->isVisible(); });
        QVERIFY(found);
        // Each button whole at its own width, none squeezed by its cell; Edit in view without scrolling.
        QTRY_VERIFY([&] {
            // Looks at the cell from the inside: each button at least as wide as its minimum and
            // within the actions widget, and that widget at least as wide as it asks for. Whether
            // the table shows the cell is checked afterwards.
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
        // These names carry no row id, so they are looked up inside this row's actions widget and
        // not in the whole shell.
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
            // Here the names end in the user id 2101, so a search from the shell finds this row's
            // button. The id has to match the userId in the reply above.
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
        // The pending table is on a tab page that need not be the current one. Widgets on a page
        // that is not current are not visible, and the wait below would run out.
        tabs->setCurrentWidget(shell->findChild<QWidget *>(u"pendingTab"_qs));
        QWidget *actions = nullptr;
        QTRY_VERIFY((actions = shell->findChild<QWidget *>(u"pendingActions_7"_qs)) && actions->isVisible());
        // Measured against the console's window and every viewport on the way up, so actions that
        // can be reached only by scrolling are listed as cut.
        QTRY_VERIFY2(dialogsFitOutside(actions).isEmpty(), qPrintable(dialogsFitOutside(actions).join(u", "_qs)));
        // A table still wider than its room has its strip right under its rows.
        for (AdminDataTable *table : shell->findChildren<AdminDataTable *>()) {
            // Only shown tables whose own scroll bar is visible are looked at. When every table
            // fits its room the loop checks nothing and the test passes on the actions alone.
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

// Provides main() with an application object and runs the slots of the class. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AdminDialogsFitTest)
#include "tst_admin_dialogs_fit.moc"
