/*
 * Builds the label-and-value rows of the order detail cards as plain widget trees. Both public
 * builders start from the same frame and the same label box, then add their own value label; the
 * copyable one also adds a button. Styles are resolved from `context`, which also becomes the
 * row's parent. Nothing is stored between calls, so a changed value needs a new row.
 */
#include "core/order/presentation/widgets/order_info_rows.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace porlu::core {

namespace {

constexpr int kOrderInfoRowGap = 8;
constexpr int kOrderInfoCopyButtonSize = 32;
constexpr int kOrderInfoCopyIconSize = 16;

// Makes the label column. With `width` 104, a label measuring 60 px needs 68 and gets 104; one
// measuring 150 needs 158 and gets 158; one measuring 300 needs 308 but stops at 208 and goes on
// to the second line. The style is applied before measuring because the width is taken from the
// label's own font.
QWidget *orderInfoLabelBox(QWidget *context, const QString &label, int width, int weight)
{
    auto *text = new ElidedLabel(label, 2);
    text->setObjectName(u"orderInfoRowLabel"_qs);
    applyTextStyle(text, themeTextStyle(context, TextStyle::bodyMedium, weight, kitScheme(context).onSurfaceVariant));
    // The column widens, up to twice its width, for a label one line of it cannot hold ("Actual refund amount",
    // "Deposit Order Number:"): cut or broken over two lines, such labels read as something else.
    const int oneLine = QFontMetrics(text->font()).horizontalAdvance(label) + 8;
    text->setFixedWidth(qMax(width, qMin(oneLine, 2 * width)));
    return text;
}

// The gap between rows is the bottom margin of each row, so the last row carries it too. The
// layout must stay a `QHBoxLayout`, since both builders cast it to that type without a check.
QWidget *orderInfoRowFrame(QWidget *context)
{
    auto *row = new QWidget(context);
    row->setObjectName(u"orderInfoRow"_qs);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, kOrderInfoRowGap);
    layout->setSpacing(0);
    return row;
}

} // namespace

QWidget *buildInfoRow(QWidget *context, const QString &label, const QString &value, bool isTotal, int labelWidth)
{
    const int weight = isTotal ? 600 : 400;
    QWidget *row = orderInfoRowFrame(context);
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    layout->addWidget(orderInfoLabelBox(context, label, labelWidth, weight), 0, Qt::AlignTop);
    auto *valueLabel = core::makeTextLabel(row);
    valueLabel->setObjectName(u"orderInfoRowValue"_qs);
    // The format is set to plain so that markup in a value is shown literally and not rendered as
    // rich text.
    valueLabel->setTextFormat(Qt::PlainText);
    valueLabel->setWordWrap(true);
    valueLabel->setText(value);
    // An ordinary row passes an invalid colour, which means it asks for no particular one.
    applyTextStyle(valueLabel, themeTextStyle(context, TextStyle::bodyMedium, weight,
                                              isTotal ? kitScheme(context).primary : QColor()));
    layout->addWidget(valueLabel, 1, Qt::AlignTop);
    row->setProperty("isTotal", isTotal);
    return row;
}

QWidget *buildCopyableInfoRow(QWidget *context, const QString &label, const QString &value,
                              std::function<void()> onCopy)
{
    QWidget *row = orderInfoRowFrame(context);
    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    layout->addWidget(orderInfoLabelBox(context, label, kOrderInfoLabelWidth, 400), 0, Qt::AlignTop);
    auto *valueLabel = new ElidedLabel(value, 2, row);
    valueLabel->setObjectName(u"orderInfoRowValue"_qs);
    applyTextStyle(valueLabel, themeTextStyle(context, TextStyle::bodyMedium, 400));
    layout->addWidget(valueLabel, 1, Qt::AlignTop);
    layout->addSpacing(4);
    auto *copy = new QToolButton(row);
    copy->setObjectName(u"orderInfoRowCopyButton"_qs);
    copy->setFixedSize(kOrderInfoCopyButtonSize, kOrderInfoCopyButtonSize);
    copy->setIcon(kitIcon(u"content_copy"_qs, kitScheme(context).onSurfaceVariant, kOrderInfoCopyIconSize));
    copy->setIconSize(QSize(kOrderInfoCopyIconSize, kOrderInfoCopyIconSize));
    copy->setAutoRaise(true);
    copy->setStyleSheet(u"QToolButton { border-radius: 8px; padding: 0px; }"_qs);
    copy->setToolTip(core::plainToolTip(l10n::catalogue().copyLabel(label)));
    // The button has only an icon, so the tooltip text doubles as the name that screen readers
    // announce.
    copy->setAccessibleName(copy->toolTip());
    // The callback is moved into the closure and lives as long as the connection, which ends with
    // the row or the button. An empty callback makes the click do nothing.
    QObject::connect(copy, &QToolButton::clicked, row, [onCopy = std::move(onCopy)] {
        if (onCopy)
            onCopy();
    });
    layout->addWidget(copy, 0, Qt::AlignTop);
    return row;
}

} // namespace porlu::core
