#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace porlu::features::wallet {

// What is wrong with an address typed for a withdrawal network, if anything.
enum class WithdrawAddressProblem {
    containsBlank, // a blank inside the address (surrounding blanks are trimmed before the check)
    wrongForm,     // not the shape of the network's addresses: prefix, length or alphabet
    badChecksum,   // the shape is right but the checksum is not: a mistyped character
};

// Checks a trimmed address against the network id ("USDT-TRC20", "USDT-ERC20"): a TRC20 address is Base58Check
// of 25 bytes (version 0x41, 20 bytes of account, 4 bytes of double SHA-256), 34 characters starting with "T";
// an ERC20 address is "0x" and 40 hexadecimal digits, and one in mixed case carries its EIP-55 checksum.
// A network of neither kind is not checked here.
std::optional<WithdrawAddressProblem> checkWithdrawAddress(const QString &networkId, const QString &address);

// The message shown under the address field for a refused address.
QString withdrawAddressProblemText(const QString &networkId, WithdrawAddressProblem problem);

// Keccak-256 as Ethereum uses it (the original padding, not SHA3-256's).
QByteArray keccak256(const QByteArray &data);

} // namespace porlu::features::wallet
