// The Taiwan city, district and postcode selector as a buyer uses it: the search dialogs, what a chosen city,
// district or postcode fills in, when the owner is told, the tip line, new values from the owner, and a render.
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_text_field.h"
#include "features/address/presentation/widgets/taiwan_address_selector.h"

#include "localizations_scope.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace porlu::core;
using namespace porlu::features::address;

namespace {

// Types any text, one key event a character (QTest::keyClicks takes ASCII only).
void taiwanAddressSelectorTypeText(QWidget *widget, const QString &text)
{
    // The typed character travels as the event's text, which is what a line edit inserts, so the
    // key code can stay unknown. A character outside the basic plane would go as two events, one
    // for each half of its surrogate pair.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Writes a missing value as "none", so the log keeps "district=none" (cleared) apart from
// "district=" (an empty string).
QString taiwanAddressSelectorShown(const std::optional<QString> &value)
{
    return value.value_or(u"none"_qs);
}

} // namespace

// Each test builds its selector with show(), drives it with real mouse and key events, and
// compares the callbacks logged in m_told with the fields. The window owns the selector, so a
// selector pointer is good until the next show() or cleanup().
class TaiwanAddressSelectorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Every callback in the order it came, as "city=", "district=" or "postal=" plus the value.
    // Tests compare the whole list, so a repeated or swapped call fails as well as a missing one.
    QStringList m_told;

    // Used for the first values in show() and for later ones through setArgs(), so both log to the
    // same list. The callbacks capture this fixture, which therefore has to outlive the selector.
    TaiwanAddressSelector::Args args(std::optional<QString> city, std::optional<QString> district,
                                     std::optional<QString> postalCode)
    {
        return TaiwanAddressSelector::Args{
            .initialCity = std::move(city),
            .initialDistrict = std::move(district),
            .initialPostalCode = std::move(postalCode),
            .onCityChanged =
                [this](const std::optional<QString> &v) { m_told.append(u"city="_qs + taiwanAddressSelectorShown(v)); },
            .onDistrictChanged =
                [this](const std::optional<QString> &v) {
                    m_told.append(u"district="_qs + taiwanAddressSelectorShown(v));
                },
            .onPostalCodeChanged =
                [this](const std::optional<QString> &v) {
                    m_told.append(u"postal="_qs + taiwanAddressSelectorShown(v));
                },
            .cityLabel = u"City"_qs,
            .districtLabel = u"District"_qs,
            .postalCodeLabel = u"Postal Code"_qs,
        };
    }

    // Returns null when the window is not exposed in time. A QVERIFY in here would leave just this
    // helper, so each test checks the pointer itself before using it.
    TaiwanAddressSelector *show(std::optional<QString> city = {}, std::optional<QString> district = {},
                                std::optional<QString> postalCode = {})
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(480, 520);
        auto *layout = new QVBoxLayout(m_window.get());
        auto *selector = new TaiwanAddressSelector(args(std::move(city), std::move(district), std::move(postalCode)),
                                                   m_window.get());
        layout->addWidget(selector);
        // The stretch takes the spare height, which leaves the selector at the top of the window.
        layout->addStretch(1);
        m_window->show();
        // Clicks and the isVisible() checks need a window that is really on screen and laid out.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return selector;
    }

    // Gives null when no dialog is open, so a caller can ask at any time.
    static QListWidget *dialogList(TaiwanAddressSelector *selector)
    {
        return selector->searchDialog() ? selector->searchDialog()->findChild<QListWidget *>(u"taiwanSearchResults"_qs)
                                        : nullptr;
    }

    // An empty result can mean no rows or no open dialog. A test that cares about the difference
    // checks searchDialog() as well.
    static QStringList dialogRows(TaiwanAddressSelector *selector)
    {
        QStringList rows;
        QListWidget *list = dialogList(selector);
        for (int i = 0; list && i < list->count(); ++i)
            rows.append(list->item(i)->text());
        return rows;
    }

    // True says that the row was found and clicked, not that the selector acted on it; the caller
    // checks the effect.
    static bool tapRow(TaiwanAddressSelector *selector, const QString &text)
    {
        QListWidget *list = dialogList(selector);
        if (!list)
            return false;
        // The whole text has to match, including the line break in the two-line postcode rows.
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        // visualItemRect() is in viewport coordinates, so the centre of a row scrolled out of view
        // would lie outside the viewport and the click would miss it.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
        return true;
    }

    // Replaces whatever the search box holds. The dialog must already be open, as its search field
    // is used without a check.
    static void typeInDialog(TaiwanAddressSelector *selector, const QString &text)
    {
        QLineEdit *search = selector->searchDialog()->findChild<QLineEdit *>(u"taiwanSearchField"_qs);
        search->selectAll();
        // An empty text has no key that could overwrite the selection, so Backspace deletes it. In
        // a box that is already empty this changes nothing.
        if (text.isEmpty())
            QTest::keyClick(search, Qt::Key_Backspace);
        else
            taiwanAddressSelectorTypeText(search, text);
    }

private Q_SLOTS:
    // The titles, the tip and the "no results" text are compared in English, so the locale is set
    // before the first widget is built.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // Runs before every data row, not just once per test function, so each row starts with an
    // empty log.
    void init() { m_told.clear(); }

    // Runs after a failed row too, and deletes the selector along with its window.
    void cleanup() { m_window.reset(); }

    void aChosenCityKeepsOrClearsTheDistrict_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QStringList>("told");
        // This row picks the city that is already set: the owner is still told the city once,
        // while district and postcode stay and are not told again.
        QTest::newRow("a city that has the district keeps it")
            << u"台北市"_qs << u"中正區"_qs << QStringList{u"city=台北市"_qs};
        QTest::newRow("another city clears district and postcode")
            << u"新北市"_qs << u""_qs << QStringList{u"city=新北市"_qs, u"district=none"_qs, u"postal=none"_qs};
    }
    void aChosenCityKeepsOrClearsTheDistrict()
    {
        QFETCH(QString, city);
        QFETCH(QString, district);
        QFETCH(QStringList, told);
        TaiwanAddressSelector *selector = show(u"台北市"_qs, u"中正區"_qs, u"100"_qs);
        QVERIFY(selector);
        QTest::mouseClick(selector->cityField()->lineEdit(), Qt::LeftButton);
        QVERIFY(selector->searchDialog());
        QCOMPARE(selector->searchDialog()->windowTitle(), u"Search City"_qs);
        QVERIFY(tapRow(selector, city));
        // The city is told at once, the rest after the frame.
        QCOMPARE(m_told, QStringList{u"city="_qs + city});
        // Waiting here runs the event loop, which also lets the postponed callbacks arrive.
        QTRY_VERIFY(!selector->searchDialog());
        QTRY_COMPARE(m_told, told);
        // QTRY_COMPARE stops at the first match, and in the row that keeps the district the log
        // matches from the start. The extra wait gives a late, unwanted callback time to appear
        // before the second comparison.
        QTest::qWait(20);
        QCOMPARE(m_told, told);
        QCOMPARE(selector->cityField()->text(), city);
        QCOMPARE(selector->districtField()->text(), district);
        // The postcode follows the district: with 中正區 kept it stays "100", with the district
        // cleared it is empty.
        QCOMPARE(selector->postalCodeField()->text(), district.isEmpty() ? QString() : u"100"_qs);
        // 板橋區 belongs to 新北市, so it tells whether the district list was exchanged along with the
        // city.
        QCOMPARE(selector->districts().contains(u"板橋區"_qs), city == u"新北市"_qs);
    }

    void aChosenDistrictFillsItsPostcode()
    {
        TaiwanAddressSelector *selector = show(u"台北市"_qs);
        QVERIFY(selector);
        QTest::mouseClick(selector->districtField()->lineEdit(), Qt::LeftButton);
        QVERIFY(selector->searchDialog());
        // The district dialog carries the city dialog's title.
        QCOMPARE(selector->searchDialog()->windowTitle(), u"Search City"_qs);
        // With nothing typed the dialog lists the districts of the city already set, 中正區 first.
        QCOMPARE(dialogRows(selector).first(), u"中正區"_qs);
        QVERIFY(tapRow(selector, u"中正區"_qs));
        // Compared without waiting: the district is told during the click, and the postcode must
        // not be in the log yet.
        QCOMPARE(m_told, QStringList{u"district=中正區"_qs});
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        QTRY_COMPARE(m_told, (QStringList{u"district=中正區"_qs, u"postal=100"_qs}));
        QCOMPARE(selector->postalCodeField()->text(), u"100"_qs);
        QCOMPARE(taiwanAddressSelectorShown(selector->postalCode()), u"100"_qs);
    }

    void aTypedPostcodeFillsCityAndDistrict_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("district");
        QTest::newRow("three digits of the table") << u"100"_qs << u"台北市"_qs << u"中正區"_qs;
        // "1000" passes through "100" while it is typed, so this row also checks that the shorter
        // code leaves no city behind.
        QTest::newRow("four digits fill nothing") << u"1000"_qs << u""_qs << u""_qs;
        QTest::newRow("a code the table lacks") << u"999"_qs << u""_qs << u""_qs;
    }
    void aTypedPostcodeFillsCityAndDistrict()
    {
        QFETCH(QString, typed);
        QFETCH(QString, city);
        QFETCH(QString, district);
        TaiwanAddressSelector *selector = show();
        QVERIFY(selector);
        QLineEdit *line = selector->postalCodeField()->lineEdit();
        // Focus is set directly because a click on this field opens the postcode search dialog, as
        // another test here shows.
        line->setFocus();
        taiwanAddressSelectorTypeText(line, typed);
        // value() returns an empty string for an index out of range, so the check can poll even
        // while the log is empty and the index is -1.
        QTRY_COMPARE(m_told.value(m_told.size() - 1), u"postal="_qs + typed);
        // One callback a character: typing "100" logs three entries, the last being "postal=100",
        // and no city among them.
        QCOMPARE(m_told.size(), typed.size());
        // Return starts the lookup. The fields are read straight after it, while the callbacks are
        // given time to arrive.
        QTest::keyClick(line, Qt::Key_Return);
        QCOMPARE(selector->cityField()->text(), city);
        QCOMPARE(selector->districtField()->text(), district);
        QStringList expected;
        if (!city.isEmpty())
            expected = {u"city="_qs + city, u"district="_qs + district};
        // Skips the entries from typing: for "100" the first three go, leaving the city and then
        // the district.
        QTRY_COMPARE(m_told.mid(typed.size()), expected);
        // When nothing is expected the comparison above passes at once, so the wait is what would
        // expose a late fill.
        QTest::qWait(20);
        QCOMPARE(m_told.mid(typed.size()), expected);
        // The typed code stays the value even when it fills nothing, as with "999".
        QCOMPARE(taiwanAddressSelectorShown(selector->postalCode()), typed);
        if (!city.isEmpty())
            QVERIFY(selector->districts().contains(district));
    }

    void thePostcodeSearchListsEveryDistrictOfACode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        // A row's first line holds code, city and district, its second line city and district
        // again. Rows come in the table's order.
        QTest::newRow("a code three districts share")
            << u"300"_qs
            << QStringList{u"300 - 新竹市東區\n新竹市 東區"_qs, u"300 - 新竹市北區\n新竹市 北區"_qs,
                           u"300 - 新竹市香山區\n新竹市 香山區"_qs};
        QTest::newRow("an empty text lists nothing") << u""_qs << QStringList{};
    }
    void thePostcodeSearchListsEveryDistrictOfACode()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        TaiwanAddressSelector *selector = show();
        QVERIFY(selector);
        QTest::mouseClick(selector->postalCodeField()->lineEdit(), Qt::LeftButton);
        QVERIFY(selector->searchDialog());
        QCOMPARE(selector->searchDialog()->windowTitle(), u"Search Postal Code"_qs);
        // Typing "3" first makes the next step a real change for both rows: "300" overwrites it,
        // and the empty text deletes it, so the list has to be emptied again.
        typeInDialog(selector, u"3"_qs);
        typeInDialog(selector, typed);
        QCOMPARE(dialogRows(selector), rows);
        auto *none = selector->searchDialog()->findChild<QLabel *>(u"taiwanSearchNoResults"_qs);
        // The label is visible exactly when the list is empty. Its text is set in either case, so
        // it can be compared while hidden.
        QCOMPARE(none->isVisible(), rows.isEmpty());
        QCOMPARE(none->text(), u"No results found"_qs);
        // Typing in the search box neither sets the postcode nor tells the owner.
        QTest::qWait(20);
        QVERIFY(m_told.isEmpty());
        QVERIFY(!selector->postalCode());
        // The row without results has nothing to tap, and rows.at(1) would be out of range.
        if (rows.isEmpty())
            return;
        // Taps the second of three districts sharing "300". Filling in the first match for the
        // code would give 東區 instead of 北區.
        QVERIFY(tapRow(selector, rows.at(1)));
        QTRY_COMPARE(m_told, (QStringList{u"postal=300"_qs, u"city=新竹市"_qs, u"district=北區"_qs}));
        QCOMPARE(selector->cityField()->text(), u"新竹市"_qs);
        QCOMPARE(selector->districtField()->text(), u"北區"_qs);
        QCOMPARE(selector->postalCodeField()->text(), u"300"_qs);
    }

    // The filter outlives the dialog: after a search the list opens narrowed, although no city was
    // chosen.
    void aCitySearchForOneCharacterKeepsItsList()
    {
        TaiwanAddressSelector *selector = show();
        QVERIFY(selector);
        selector->openCitySearch();
        // Unfiltered, the dialog offers all 22 entries of the city table.
        QCOMPARE(dialogRows(selector).size(), 22);
        typeInDialog(selector, u"台"_qs);
        const QStringList taipeiAndCo{u"台北市"_qs, u"台中市"_qs, u"台南市"_qs, u"台東縣"_qs};
        QCOMPARE(dialogRows(selector), taipeiAndCo);
        // The search box shares the field's text.
        QCOMPARE(selector->cityField()->text(), u"台"_qs);
        // Return closes the dialog without choosing a row, so the text 台 in the city field is not
        // told as a city.
        QTest::keyClick(selector->searchDialog()->findChild<QLineEdit *>(u"taiwanSearchField"_qs), Qt::Key_Return);
        QTRY_VERIFY(!selector->searchDialog());
        QVERIFY(m_told.isEmpty());
        selector->openCitySearch();
        // Still the four matches rather than 22, in a dialog opened anew.
        QCOMPARE(dialogRows(selector), taipeiAndCo);
        QTest::mouseClick(selector->searchDialog()->findChild<QPushButton *>(u"taiwanSearchCancel"_qs), Qt::LeftButton);
        QTRY_VERIFY(!selector->searchDialog());
    }

    void aDistrictSearchWithoutCityChangesNothing()
    {
        TaiwanAddressSelector *selector = show();
        QVERIFY(selector);
        selector->openDistrictSearch();
        QVERIFY(dialogRows(selector).isEmpty());
        // 中 occurs in district names such as 中正區, so an empty list here comes from the missing
        // city and not from a poor match.
        typeInDialog(selector, u"中"_qs);
        QVERIFY(dialogRows(selector).isEmpty());
        QVERIFY(selector->districts().isEmpty());
        QVERIFY(selector->searchDialog()->findChild<QLabel *>(u"taiwanSearchNoResults"_qs)->isVisible());
    }

    void theTipShowsForAPostcodeWithoutCity_data()
    {
        // The columns hold plain strings, so an empty one stands for "not given" and is turned
        // into nullopt before show().
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<bool>("tip");
        QTest::newRow("postcode, no city") << u""_qs << u"100"_qs << true;
        QTest::newRow("postcode and city") << u"台北市"_qs << u"100"_qs << false;
        QTest::newRow("nothing") << u""_qs << u""_qs << false;
    }
    void theTipShowsForAPostcodeWithoutCity()
    {
        QFETCH(QString, city);
        QFETCH(QString, postalCode);
        QFETCH(bool, tip);
        TaiwanAddressSelector *selector =
            show(city.isEmpty() ? std::nullopt : std::optional<QString>(city), std::nullopt,
                 postalCode.isEmpty() ? std::nullopt : std::optional<QString>(postalCode));
        QVERIFY(selector);
        // isVisible() is also false when a parent is hidden, so this relies on show() having put
        // the window on screen.
        QCOMPARE(selector->tipLabel()->isVisible(), tip);
        QCOMPARE(selector->tipLabel()->text(),
                 u"Tip: Entering a postal code will automatically fill in the corresponding city and district"_qs);
    }

    void newValuesFromTheOwnerAreTakenOverSilently()
    {
        TaiwanAddressSelector *selector = show(u"台北市"_qs, u"中正區"_qs, u"100"_qs);
        QVERIFY(selector);
        // The new arguments carry logging callbacks too, so any value echoed back to the owner
        // would show up in m_told.
        selector->setArgs(args(u"新竹市"_qs, u"東區"_qs, u"300"_qs));
        // After the frame.
        QCOMPARE(selector->cityField()->text(), u"台北市"_qs);
        QTRY_COMPARE(selector->cityField()->text(), u"新竹市"_qs);
        // Read without another wait, so district and postcode have to change in the same step as
        // the city.
        QCOMPARE(selector->districtField()->text(), u"東區"_qs);
        QCOMPARE(selector->postalCodeField()->text(), u"300"_qs);
        QVERIFY(selector->districts().contains(u"香山區"_qs));
        QTest::qWait(20);
        QVERIFY(m_told.isEmpty());
    }

    void rendersTheSearchDialog_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void rendersTheSearchDialog()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set before show(), so the selector is built under the theme it is
        // drawn in.
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        TaiwanAddressSelector *selector = show(u"台北市"_qs);
        QVERIFY(selector);
        selector->openDistrictSearch();
        QDialog *dialog = selector->searchDialog();
        QVERIFY(dialog);
        dialog->resize(420, 560);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The images go beside the test program. mkpath() also succeeds when the folder is already
        // there.
        const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
        QDir().mkpath(directory);
        const QString suffix = dark ? u"_dark.png"_qs : u"_light.png"_qs;
        const QImage form = m_window->grab().toImage();
        const QImage image = dialog->grab().toImage();
        // The light theme returns before the save checks: a failing QVERIFY leaves the function at
        // once and would skip it, and later tests would run dark.
        QApplication::setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
        QVERIFY(form.save(directory + u"/taiwan_address_selector"_qs + suffix));
        QVERIFY(image.save(directory + u"/taiwan_address_search_dialog"_qs + suffix));
        // Checks that a picture of plausible size came out, not how it looks. Image width counts
        // device pixels, so a scaled screen gives more than the dialog's 420.
        QVERIFY(!image.isNull() && image.width() >= 360);
    }
};

QTEST_MAIN(TaiwanAddressSelectorTest)
#include "tst_taiwan_address_selector.moc"
