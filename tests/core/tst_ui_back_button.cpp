// The pages' back button: one symbol size on every frame that has one (the app bar's own, the after-sales
// forms, the secondary pages, the wallet's and the profile's sub-pages), no focus taken by a click, and no
// focus frame left on a button once the dialog it opened has closed.
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/secondary_flow_scaffold.h"
#include "features/orders/presentation/widgets/evidence_images.h"
#include "features/profile/presentation/pages/profile_widgets/subpage_frame.h"
#include "features/wallet/presentation/pages/wallet_sub_page.h"

#include "localizations_scope.h"

#include <QCoroTask>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace porlu::core;

namespace {

// The wallet's frame around an empty body.
class BareWalletPage : public porlu::features::wallet::WalletSubPage
{
public:
    explicit BareWalletPage(std::function<void()> onBack)
        : WalletSubPage(u"bareWalletPage"_qs, u"Wallet"_qs, std::move(onBack))
    {}

protected:
    QWidget *buildPlaceholder() override { return new QLabel; }
    void buildContent(QVBoxLayout *) override {}
    QCoro::Task<> reload() override { co_return; }
};

using PageMaker = std::function<QWidget *(std::function<void()> onBack)>;

} // namespace

Q_DECLARE_METATYPE(PageMaker)

class UiBackButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        applyAppTheme(AppTheme::lightTheme());
    }

    void everyFrameHasTheSameBackButton_data()
    {
        QTest::addColumn<PageMaker>("make");
        QTest::addColumn<QString>("name");
        QTest::newRow("app bar") << PageMaker([](std::function<void()> onBack) {
            auto *page = new QWidget;
            auto *column = new QVBoxLayout(page);
            column->addWidget(AppBarBase::build(
                page, AppBarOptions{.titles = u"Rate"_qs, .canPop = true, .onBack = std::move(onBack)}));
            return page;
        }) << u"appBarBackButton"_qs;
        QTest::newRow("after-sales form") << PageMaker([](std::function<void()> onBack) {
            auto *page = new QWidget;
            porlu::features::orders::afterSalesFrame(page, u"Return"_qs, std::move(onBack));
            return page;
        }) << u"appBarBackButton"_qs;
        QTest::newRow("secondary page") << PageMaker([](std::function<void()> onBack) {
            return new SecondaryFlowScaffold(SecondaryFlowScaffold::Options{
                .title = u"Help"_qs, .subtitle = u"Topics"_qs, .icon = u"help"_qs, .onBack = std::move(onBack)});
        }) << u"secondaryFlowBackButton"_qs;
        QTest::newRow("wallet sub-page") << PageMaker([](std::function<void()> onBack) {
            return new BareWalletPage(std::move(onBack));
        }) << u"walletBackButton"_qs;
        QTest::newRow("profile sub-page") << PageMaker([](std::function<void()> onBack) {
            auto *page = new QWidget;
            QVBoxLayout *column = porlu::features::profile::subpageColumn(page);
            column->addWidget(AppBarBase::build(
                page, AppBarOptions{.titles = u"Push"_qs,
                                    .leading = porlu::features::profile::subpageBackButton(page, u"Back"_qs,
                                                                                           std::move(onBack))}));
            return page;
        }) << u"backButton"_qs;
    }

    void everyFrameHasTheSameBackButton()
    {
        QFETCH(PageMaker, make);
        QFETCH(QString, name);
        int backs = 0;
        std::unique_ptr<QWidget> page(make([&backs] { ++backs; }));
        page->resize(800, 600);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        auto *back = page->findChild<QToolButton *>(name);
        QVERIFY(back);
        // One symbol size: as large as the button draws it and as the icon holds it.
        QCOMPARE(back->iconSize(), QSize(AppBarBase::kBackIconSize, AppBarBase::kBackIconSize));
        QCOMPARE(back->icon().actualSize(back->iconSize()), back->iconSize());
        QVERIFY(!back->toolTip().isEmpty());
        QVERIFY(!back->accessibleName().isEmpty());
        // A click goes back and leaves the focus where it was.
        auto *field = new QLineEdit(page.get());
        field->show();
        field->setFocus();
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(backs, 1);
        QVERIFY(!back->hasFocus());
        QCOMPARE(QApplication::focusWidget(), field);
        // The keyboard still reaches it.
        QVERIFY(back->focusPolicy() & Qt::TabFocus);
    }

    // A button that opened a dialog has the focus back once the dialog closes, but no focus frame, even after
    // the keyboard moved the focus earlier in that window: closed by its own button, by Escape, or by the window's
    // close (the title bar's button).
    void noFocusFrameAfterADialog_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("its button") << u"button"_qs;
        QTest::newRow("Escape") << u"escape"_qs;
        QTest::newRow("the window's close") << u"close"_qs;
    }

    void noFocusFrameAfterADialog()
    {
        QFETCH(QString, closing);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        column->addWidget(field);
        auto *opener = new QPushButton(u"Open"_qs, &window);
        column->addWidget(opener);
        QPointer<QDialog> dialog;
        connect(opener, &QPushButton::clicked, &window, [&window, &dialog] {
            dialog = new QDialog(&window);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            auto *cancel = new QPushButton(u"Cancel"_qs, dialog);
            cancel->setObjectName(u"cancel"_qs);
            connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
            (new QVBoxLayout(dialog))->addWidget(cancel);
            dialog->open();
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QVERIFY(opener->hasFocus());
        QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));
        QTest::mouseClick(opener, Qt::LeftButton);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (closing == u"button") {
            QTest::mouseClick(dialog->findChild<QPushButton *>(u"cancel"_qs), Qt::LeftButton);
        } else if (closing == u"escape") {
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            dialog->close();
        }
        QTRY_VERIFY(!dialog);
        // The opener keeps the window's focus, drawn without the keyboard's frame.
        QCOMPARE(window.focusWidget(), opener);
        QVERIFY(!window.testAttribute(Qt::WA_KeyboardFocusChange));
        QStyleOptionButton option;
        option.initFrom(opener);
        QVERIFY(!(option.state & QStyle::State_KeyboardFocusChange));
    }
};

QTEST_MAIN(UiBackButtonTest)
#include "tst_ui_back_button.moc"
