#include "features/admin/members/member_registration_range.h"

#include "features/admin/members/user_management_page.h"

#include "features/admin/framework/admin_query_fields.h"

#include "app_localizations.h"
#include "localizations_scope.h"

namespace porlu::features::admin {

using namespace core;

QueryDateRangeSettings memberRegistrationRange(std::optional<QDateTime> start, std::optional<QDateTime> end,
                                               std::function<void(const QDateTime &, const QDateTime &)> onChosen)
{
    const auto &l = l10n::catalogue();
    return QueryDateRangeSettings{
        .label = l.registrationDate(),
        .startDate = std::move(start),
        .endDate = std::move(end),
        .onChanged = std::move(onChosen),
        .hintText = l.selectDateRangeHint(),
        .dateFormat = UserManagementPage::kDateFormat.toString(),
    };
}

void rebuildRangeFieldLater(QObject *context, QPointer<DateRangePickerField> field,
                            std::function<QueryDateRangeSettings()> settings)
{
    QMetaObject::invokeMethod(
        context,
        [field, settings = std::move(settings)] {
            if (field)
                field->rebuild(settings());
        },
        Qt::QueuedConnection);
}

} // namespace porlu::features::admin
