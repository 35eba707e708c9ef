/*
 * Maps the spellings of an activity status to states, display texts and colours, and draws a
 * status as a coloured pill. The chip takes its text from textFor() and its background from
 * colourFor() once, at construction. Matching ignores case but needs the whole text.
 */
#include "features/admin/games/activity_status_chip.h"

#include <QSizePolicy>

namespace porlu::features::admin {

namespace {

const QColor kChipOrange(0xff9800);
const QColor kChipGreen(0x4caf50);
const QColor kChipGrey(0x9e9e9e);

} // namespace

// An unset status and an unknown text both give none. "active" is raised to "ACTIVE" and returns
// "RUNNING"; " active" with a leading space matches nothing, as the text is not trimmed.
std::optional<QString> tgNormalizeActivityStatus(const std::optional<QString> &status)
{
    if (!status)
        return std::nullopt;
    const QString upper = status->toUpper();
    if (upper == u"PENDING" || upper == u"待開始")
        return u"PENDING"_qs;
    if (upper == u"RUNNING" || upper == u"ACTIVE" || upper == u"進行中")
        return u"RUNNING"_qs;
    if (upper == u"FINISHED" || upper == u"ENDED" || upper == u"COMPLETED" || upper == u"已結束")
        return u"FINISHED"_qs;
    return std::nullopt;
}

bool tgIsFinishedStatus(const std::optional<QString> &status)
{
    if (!status)
        return false;
    const QString upper = status->toUpper();
    // toUpper() leaves Chinese characters as they are, so comparing the raw text here gives the
    // same answer.
    return upper == u"FINISHED" || upper == u"ENDED" || upper == u"COMPLETED" || *status == u"已結束";
}

QString ActivityStatusChip::textFor(const std::optional<QString> &status)
{
    if (!status)
        return u"Unknown"_qs;
    const QString lower = status->toLower();
    if (lower == u"running" || lower == u"active" || lower == u"進行中")
        return u"進行中"_qs;
    if (lower == u"pending" || lower == u"待開始")
        return u"待開始"_qs;
    if (lower == u"ended" || lower == u"completed" || lower == u"finished" || lower == u"已結束")
        return u"Ended"_qs;
    // An unknown text is shown as it came, since the lowered copy serves only the comparisons.
    return *status;
}

QColor ActivityStatusChip::colourFor(const std::optional<QString> &status)
{
    if (!status)
        return kChipOrange;
    const QString lower = status->toLower();
    if (lower == u"running" || lower == u"active" || lower == u"進行中")
        return kChipGreen;
    if (lower == u"ended" || lower == u"completed" || lower == u"finished" || lower == u"已結束")
        return kChipGrey;
    // Pending and unknown texts share the colour of an unset status.
    return kChipOrange;
}

ActivityStatusChip::ActivityStatusChip(const std::optional<QString> &status, QWidget *parent)
    : core::PlainLabel(textFor(status), parent)
{
    setObjectName(u"activityStatusChip"_qs);
    // textFor() can pass through an arbitrary status text, so markup in it must not be rendered.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(u"color: white; font-size: 12px; background: %1; border-radius: 12px; padding: 2px 10px;"_qs.arg(
        colourFor(status).name()));
    // Maximum caps the width at the size hint, which keeps the pill from stretching across its
    // cell.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace porlu::features::admin

#include "moc_activity_status_chip.cpp"
