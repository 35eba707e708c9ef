/*
 * Tells whether a typed withdrawal address can belong to its network, without asking a server.
 * checkWithdrawAddress refuses blanks first, then uses the part of the network id after the dash
 * to pick the TRC20 or the ERC20 check. Each of these tests the form before the checksum, so a
 * badChecksum answer means the form was already right. withdrawAddressProblemText turns the answer
 * into the message for the user.
 */
#include "features/wallet/presentation/pages/withdraw/withdraw_address.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QCryptographicHash>

#include <array>

namespace porlu::features::wallet {

namespace {

constexpr char kBase58Alphabet[] = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
constexpr int kTronAddressBytes = 25;
constexpr unsigned char kTronVersionByte = 0x41;

int base58Digit(QChar c)
{
    for (int i = 0; i < 58; ++i) {
        if (c == QLatin1Char(kBase58Alphabet[i]))
            return i;
    }
    return -1;
}

// The big-endian bytes of a Base58 text, at exactly `size` bytes, or none when a character is not Base58 or the
// number does not fit.
std::optional<QByteArray> decodeBase58(const QString &text, int size)
{
    QByteArray bytes(size, '\0');
    for (const QChar c : text) {
        // Each character multiplies the number so far by 58 and adds its digit, from the last byte
        // to the first. "21" has the digits 1 and 0, so the last byte becomes 1 and then 58 * 1 +
        // 0 = 58.
        int carry = base58Digit(c);
        if (carry < 0)
            return std::nullopt;
        for (int i = size - 1; i >= 0; --i) {
            carry += 58 * static_cast<unsigned char>(bytes[i]);
            bytes[i] = static_cast<char>(carry & 0xff);
            carry >>= 8;
        }
        // A carry left after the first byte means the number needs more than `size` bytes.
        if (carry != 0)
            return std::nullopt;
    }
    return bytes;
}

std::optional<WithdrawAddressProblem> checkTronAddress(const QString &address)
{
    if (address.size() != 34 || !address.startsWith(u'T'))
        return WithdrawAddressProblem::wrongForm;
    const std::optional<QByteArray> bytes = decodeBase58(address, kTronAddressBytes);
    // The leading "T" does not settle the version byte: 34 characters that start with it decode to
    // a first byte anywhere from 0x40 to 0x43.
    if (!bytes || static_cast<unsigned char>(bytes->at(0)) != kTronVersionByte)
        return WithdrawAddressProblem::wrongForm;
    // The first 21 bytes are the version and the account; the last 4 must equal the start of their
    // double hash.
    const QByteArray payload = bytes->left(21);
    const QByteArray digest = QCryptographicHash::hash(QCryptographicHash::hash(payload, QCryptographicHash::Sha256),
                                                       QCryptographicHash::Sha256);
    if (digest.left(4) != bytes->mid(21))
        return WithdrawAddressProblem::badChecksum;
    return std::nullopt;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The prefix is matched in its exact case, so "0X" is the wrong form.
std::optional<WithdrawAddressProblem> checkEthereumAddress(const QString &address)
{
    if (address.size() != 42 || !address.startsWith(u"0x"))
        return WithdrawAddressProblem::wrongForm;
    const QString digits = address.mid(2);
    bool lower = false;
    bool upper = false;
    for (const QChar c : digits) {
        if (!isHexDigit(c))
            return WithdrawAddressProblem::wrongForm;
        lower = lower || (c >= u'a' && c <= u'f');
        upper = upper || (c >= u'A' && c <= u'F');
    }
    // All in one case carries no checksum; mixed case is EIP-55: a letter is a capital exactly when the
    // matching nibble of the Keccak-256 of the lower-case digits is 8 or more.
    if (!lower || !upper)
        return std::nullopt;
    // The hash is taken over the 40 characters as text, without "0x", not over the 20 bytes they
    // stand for.
    const QByteArray hash = keccak256(digits.toLower().toLatin1());
    for (int i = 0; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        if (c.isDigit())
            continue;
        // One hash byte covers two characters, the high half first. If byte 2 is 0x5b, character 4
        // gets 5 and must be small, and character 5 gets 11 and must be a capital.
        const auto byte = static_cast<unsigned char>(hash.at(i / 2));
        const int nibble = i % 2 == 0 ? byte >> 4 : byte & 0x0f;
        if ((nibble >= 8) != c.isUpper())
            return WithdrawAddressProblem::badChecksum;
    }
    return std::nullopt;
}

} // namespace

QByteArray keccak256(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Keccak_256);
}

std::optional<WithdrawAddressProblem> checkWithdrawAddress(const QString &networkId, const QString &address)
{
    for (const QChar c : address) {
        if (c.isSpace())
            return WithdrawAddressProblem::containsBlank;
    }
    // "USDT-TRC20" gives "TRC20", in any case of letters. An id without a dash gives an empty
    // text, so its address is checked for blanks only.
    const QString protocol = networkId.section(u'-', 1).toUpper();
    if (protocol == u"TRC20")
        return checkTronAddress(address);
    if (protocol == u"ERC20")
        return checkEthereumAddress(address);
    return std::nullopt;
}

QString withdrawAddressProblemText(const QString &networkId, WithdrawAddressProblem problem)
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    switch (problem) {
    case WithdrawAddressProblem::containsBlank: return l.withdrawAddressHasBlank();
    case WithdrawAddressProblem::badChecksum: return l.withdrawAddressBadChecksum();
    case WithdrawAddressProblem::wrongForm: break;
    }
    // Only the two checked networks can yield wrongForm, so whatever is not ERC20 gets the TRC20
    // message.
    return networkId.section(u'-', 1).toUpper() == u"ERC20" ? l.withdrawAddressNotErc20() : l.withdrawAddressNotTrc20();
}

} // namespace porlu::features::wallet
