// The withdrawal address check: Base58Check for TRC20, "0x" and hex with the EIP-55 capitals for ERC20, the
// Keccak-256 that the capitals come from, and the message each refusal shows in every language.
#include "features/wallet/presentation/pages/withdraw/withdraw_address.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QSet>
#include <QTest>

#include <optional>

using porlu::features::wallet::checkWithdrawAddress;
using porlu::features::wallet::keccak256;
using porlu::features::wallet::WithdrawAddressProblem;
using porlu::features::wallet::withdrawAddressProblemText;

using Verdict = std::optional<WithdrawAddressProblem>;
// Lets the optional pass through a data column and QFETCH. The macro must stand outside any
// namespace and before the first use of the type.
Q_DECLARE_METATYPE(Verdict)

namespace {

// No problem means valid, so an empty optional is the good verdict. The constants also give each
// row the exact type of the column; a bare enum value would not match it.
const Verdict kValid = std::nullopt;
const Verdict kBlank = WithdrawAddressProblem::containsBlank;
const Verdict kForm = WithdrawAddressProblem::wrongForm;
const Verdict kChecksum = WithdrawAddressProblem::badChecksum;

} // namespace

// The digest is tested apart from the addresses: when both fail, look at the Keccak part first,
// since the capitals of an ERC20 address are checked with it.
class WithdrawAddressTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    void keccakGivesTheKnownDigests_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("digest");
        // Keccak's own padding: SHA3-256 of "" is a7ffc6f8..., which must not come out here.
        QTest::newRow("empty") << QByteArray()
                               << QByteArray("c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470");
        QTest::newRow("abc") << QByteArray("abc")
                             << QByteArray("4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
        QTest::newRow("a sentence") << QByteArray("The quick brown fox jumps over the lazy dog")
                                    << QByteArray("4d741b6f1eb29cb2a9b9911c82f56fa8d73b04959d3d9d222895df6c0b28aa15");
    }

    void keccakGivesTheKnownDigests()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, digest);
        // `toHex` writes lower case, so the digests in the rows must be lower case too, 64 digits
        // for 32 bytes.
        QCOMPARE(keccak256(input).toHex(), digest);
    }

    // The rows also fix which refusal wins when several apply: a blank comes before the form, and
    // the form before the checksum. Each address should break just what its row names, or a worse
    // fault hides the one meant.
    void addresses_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("address");
        QTest::addColumn<Verdict>("verdict");
        const QString trc = u"USDT-TRC20"_qs;
        const QString erc = u"USDT-ERC20"_qs;
        QTest::newRow("TRC20 valid") << trc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs << kValid;
        QTest::newRow("TRC20 another valid") << trc << u"TLa2f6VPqDgRE67v1736s7bJ8Ray5wYjU7"_qs << kValid;
        // Still 34 Base58 characters starting with "T", so only the checksum can refuse it. The
        // swap in the next row works the same way.
        QTest::newRow("TRC20 last character changed") << trc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6u"_qs << kChecksum;
        QTest::newRow("TRC20 two characters swapped") << trc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLjt6"_qs << kChecksum;
        QTest::newRow("TRC20 made up") << trc << u"not-an-address"_qs << kForm;
        // The changed first letter would spoil the checksum as well; the form is what gets
        // reported.
        QTest::newRow("TRC20 wrong prefix") << trc << u"AR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs << kForm;
        QTest::newRow("TRC20 one short") << trc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6"_qs << kForm;
        QTest::newRow("TRC20 one long") << trc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6tt"_qs << kForm;
        QTest::newRow("TRC20 not Base58 (0)") << trc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj60"_qs << kForm;
        // Starts with "T", 34 characters and a right checksum, but a version byte of 0x42.
        QTest::newRow("TRC20 other version byte") << trc << u"TZJqCCFeCFdJJaGGgNhTbhcLdyjmqUrgFq"_qs << kForm;
        // The space makes it 35 characters, a wrong form too, yet the answer must be the blank,
        // which tells the user what to remove.
        QTest::newRow("TRC20 space inside") << trc << u"TR7NHqjeKQxGTCi8q8 ZY4pL8otSzgjLj6t"_qs << kBlank;
        QTest::newRow("TRC20 an ERC20 address") << trc << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"_qs << kForm;
        QTest::newRow("ERC20 valid mixed case") << erc << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"_qs << kValid;
        QTest::newRow("ERC20 another mixed case") << erc << u"0xfB6916095ca1df60bB79Ce92cE3Ea74c37c5d359"_qs << kValid;
        QTest::newRow("ERC20 a third mixed case") << erc << u"0xdbF03B407c01E7cD3CBea99509d93f8DDDC8C6FB"_qs << kValid;
        // In a single case the letters carry no EIP-55 checksum, so there is nothing to compare
        // and the address passes. The same holds for all capitals in the next row.
        QTest::newRow("ERC20 all lower case") << erc << u"0x5aaeb6053f3e94c9b9a09f33669435e7ef1beaed"_qs << kValid;
        QTest::newRow("ERC20 all upper case") << erc << u"0x5AAEB6053F3E94C9B9A09F33669435E7EF1BEAED"_qs << kValid;
        // Only the case of the final "d" differs. The 20 bytes are the same, but mixed case claims
        // a checksum and this one is wrong.
        QTest::newRow("ERC20 one capital wrong")
            << erc << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeD"_qs << kChecksum;
        QTest::newRow("ERC20 first capital lowered")
            << erc << u"0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed"_qs << kChecksum;
        // Two extra digits bring it to 42 characters, the right length, so the missing "0x" is the
        // reason for the refusal.
        QTest::newRow("ERC20 no prefix") << erc << u"5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed00"_qs << kForm;
        // The prefix is matched exactly, although the capitals of the digits after it are right.
        QTest::newRow("ERC20 capital X") << erc << u"0X5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed"_qs << kForm;
        QTest::newRow("ERC20 39 digits") << erc << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAe"_qs << kForm;
        QTest::newRow("ERC20 41 digits") << erc << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed1"_qs << kForm;
        // The "g" replaces the last digit, which keeps the length at 42 and leaves the character
        // as the only fault.
        QTest::newRow("ERC20 not hex") << erc << u"0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAeg"_qs << kForm;
        QTest::newRow("ERC20 space inside") << erc << u"0x5aAeb6053F3E94C9b9A0 9f33669435E7Ef1BeAed"_qs << kBlank;
        QTest::newRow("ERC20 a TRC20 address") << erc << u"TR7NHqjeKQxGTCi8q8ZY4pL8otSzgjLj6t"_qs << kForm;
    }

    void addresses()
    {
        QFETCH(QString, network);
        QFETCH(QString, address);
        QFETCH(Verdict, verdict);
        QCOMPARE(checkWithdrawAddress(network, address), verdict);
    }

    void eachRefusalHasItsTextInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char *locale : {"en", "th", "zh", "zh_TW"})
            QTest::newRow(locale) << QString::fromLatin1(locale);
    }

    // Fetches the texts in the row's language, then checks that none is blank and that no two are
    // alike.
    void eachRefusalHasItsTextInEveryLanguage()
    {
        QFETCH(QString, locale);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        // The order matters: the last two checks take the TRC20 and the ERC20 form text by
        // position.
        const QStringList texts{
            withdrawAddressProblemText(u"USDT-TRC20"_qs, WithdrawAddressProblem::wrongForm),
            withdrawAddressProblemText(u"USDT-ERC20"_qs, WithdrawAddressProblem::wrongForm),
            withdrawAddressProblemText(u"USDT-TRC20"_qs, WithdrawAddressProblem::badChecksum),
            withdrawAddressProblemText(u"USDT-ERC20"_qs, WithdrawAddressProblem::containsBlank),
        };
        // The locale is shared by the whole process. It goes back to English before the first
        // check, because a failing QVERIFY leaves the function at once and would skip a later
        // reset.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        for (const QString &text : texts)
            QVERIFY(!text.trimmed().isEmpty());
        // A set drops duplicates, so it holds four texts only if all four differ. Two refusals
        // with one wording would leave three.
        QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), texts.size());
        // The form message has to name its network in every language, so the user sees which kind
        // of address is expected.
        QVERIFY(texts.at(0).contains(u"TRC20"_qs));
        QVERIFY(texts.at(1).contains(u"ERC20"_qs));
    }
};

// The guiless macro creates no GUI application, which is enough here: the tests handle only
// strings and bytes. A test that needs a widget can't be added without changing it.
QTEST_GUILESS_MAIN(WithdrawAddressTest)
#include "tst_withdraw_address.moc"
