#pragma once

#include "core/widgets/text_fields_dialog.h"

#include <QString>

#include <optional>

namespace porlu::features::community_partner {

// The partner centre's dialogs are the kit's form of text fields.
using CentreField = core::DialogTextField;
using CentreFormDialog = core::TextFieldsDialog;

// "請輸入 Telegram Group ID" when blank, "請輸入有效整數" when it is no 64-bit whole number (0x hex allowed).
std::optional<QString> centreRequiredGroupId(const QString &text);
std::optional<qint64> centreReadInteger(const QString &text);

} // namespace porlu::features::community_partner
